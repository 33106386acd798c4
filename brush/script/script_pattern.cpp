// string.find, string.match, string.gmatch and string.gsub for brush scripts: Lua 5.1's pattern language,
// matched by a matcher that charges every step to the script's budget. The library's own matcher runs
// inside one C call where no count hook reaches it, and a pattern that backtracks can take hours there.
//
// The frames below hold no object with a destructor: a stopped script leaves them by a Lua error.
#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstring>

#include "brush/script/script_host.h"

namespace vuvo {
namespace {

// Introduces an escape, both in a pattern ("%d") and in the replacement text of gsub ("%1").
constexpr char kPatEsc = '%';
// Plain find looks for these to decide whether a pattern needs the matcher at all; "abc" holds
// none and goes to the memcmp search.
constexpr const char* kPatSpecials = "^$*+?.([%-";
// Also the size of the capture array, so the level check in PatStartCapture is what keeps writes
// inside it.
constexpr int kPatMaxCaptures = 32;
// These two marks share the len field with real lengths, which are never negative, so a capture is
// text exactly when its len is zero or more.
constexpr ptrdiff_t kPatCapUnfinished = -1;
constexpr ptrdiff_t kPatCapPosition = -2;
// Steps are charged in lots, so the budget is touched once per lot.
constexpr int kPatStepLot = 256;
// Each pattern item may recurse once; a longer pattern than any script needs could exhaust the C stack.
constexpr size_t kPatMaxLength = 256;

// State of one library call, passed down the whole recursion. level counts the captures opened on
// the current path, closed or not, and steps holds work not yet charged. srcInit stays at the
// start of the whole subject even when the search begins later, because "()" positions and the %f
// look-behind are measured from it.
struct TPatState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    CBrushScriptHost* host;
    int steps;
    int level;
    struct {
        const char* init;
        ptrdiff_t len;
    } capture[kPatMaxCaptures];
};

// The cast checks nothing: the state must have been created with its CBrushScriptHost as the
// allocator's user data.
CBrushScriptHost* PatHost(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<CBrushScriptHost*>(ud);
}

// Adds to the running lot and charges the whole sum once it reaches the lot size: 250 steps plus
// 10 charge 260 and start again at zero. When the charge fails, luaL_error leaves every matcher
// frame at once, so callers need no failure path for it.
void PatStep(TPatState* ms, int n = 1) {
    ms->steps += n;
    if (ms->steps < kPatStepLot) return;
    const int lot = ms->steps;
    ms->steps = 0;
    if (!ms->host->Charge(lot)) luaL_error(ms->L, "%s", CBrushScriptHost::StopText());
}

// Goes through unsigned char because the ctype functions accept only 0 to 255 (or EOF), and a
// plain char may be negative for bytes above 127.
int PatUchar(char c) { return static_cast<unsigned char>(c); }

// Turns the digit of a back reference into an array index: '1' gives 0, and '0' gives -1 and is
// refused. A capture still open is refused too, as in "(a%1)", since its length is not known yet.
int PatCheckCapture(TPatState* ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kPatCapUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

// Searches backwards, so a ')' closes the innermost open capture. In "(a(b))" the first ')' closes
// index 1 and the second closes index 0.
int PatCaptureToClose(TPatState* ms) {
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == kPatCapUnfinished) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just past one single-character item, where a repeat suffix may stand: for
// "%d+" that is the '+', for "[a-z]*" the '*'. The matching functions rely on this having rejected
// items that are cut short.
const char* PatClassEnd(TPatState* ms, const char* p) {
    if (p >= ms->patEnd) luaL_error(ms->L, "malformed pattern");
    switch (*p++) {
        case kPatEsc:
            if (p >= ms->patEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (p < ms->patEnd && *p == '^') p++;
            // The body runs before ']' is tested, so a ']' right after "[" or "[^" is a member of
            // the set: "[]]" is a set holding ']'. An escaped character is stepped over whole, so
            // "%]" does not close the set either. At the end of the pattern the loop goes round
            // once more to reach the error.
            do {
                if (p >= ms->patEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
                if (*(p++) == kPatEsc && p < ms->patEnd) p++;
            } while (p >= ms->patEnd || *p != ']');
            return p + 1;
        default: return p;
    }
}

// The lower-case letter picks the test and an upper-case one inverts it: %d on '7' is true, %D on
// '7' is false. Anything that is no class letter stands for itself, so "%." matches just a dot.
int PatMatchClass(int c, int cl) {
    int res;
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c); break;
        case 'c': res = std::iscntrl(c); break;
        case 'd': res = std::isdigit(c); break;
        case 'l': res = std::islower(c); break;
        case 'p': res = std::ispunct(c); break;
        case 's': res = std::isspace(c); break;
        case 'u': res = std::isupper(c); break;
        case 'w': res = std::isalnum(c); break;
        case 'x': res = std::isxdigit(c); break;
        case 'z': res = (c == 0); break;
        default: return cl == c;
    }
    return std::islower(cl) ? res : !res;
}

// p points at '[', ec at the closing ']'.
int PatMatchBracketClass(int c, const char* p, const char* ec) {
    // sig is the answer for a character found in the set, and falling out of the loop gives its
    // opposite. For "[^0-9]" sig is 0, so '5' returns 0 and 'x' returns 1.
    int sig = 1;
    if (*(p + 1) == '^') {
        sig = 0;
        p++;
    }
    while (++p < ec) {
        if (*p == kPatEsc) {
            p++;
            if (PatMatchClass(c, PatUchar(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // A '-' makes a range only with an end before the closing ']'. In "[a-]" the '-' is
            // last, so 'a' and '-' are both taken literally.
            p += 2;
            if (PatUchar(*(p - 2)) <= c && c <= PatUchar(*p)) return sig;
        } else if (PatUchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

int PatSingleMatch(TPatState* ms, const char* s, const char* p, const char* ep) {
    // Nothing matches at the end of the subject, not even '.', and this test also keeps *s from
    // being read there.
    if (s >= ms->srcEnd) return 0;
    const int c = PatUchar(*s);
    switch (*p) {
        case '.': return 1;
        case kPatEsc: return PatMatchClass(c, PatUchar(*(p + 1)));
        case '[': return PatMatchBracketClass(c, p, ep - 1);
        default: return PatUchar(*p) == c;
    }
}

const char* PatMatch(TPatState* ms, const char* s, const char* p);

// Here p points at the two delimiters after "%b". For "%b()" on "(a(b)c)d" the count goes 1, 2, 1,
// 0 and the result points at 'd'.
const char* PatMatchBalance(TPatState* ms, const char* s, const char* p) {
    if (p + 1 >= ms->patEnd) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->srcEnd || *s != *p) return nullptr;
    const int b = *p, e = *(p + 1);
    int cont = 1;
    while (++s < ms->srcEnd) {
        PatStep(ms);
        // The closing character is tested first, so equal delimiters work: with two quote marks
        // the second one ends the match instead of nesting.
        if (*s == e) {
            if (--cont == 0) return s + 1;
        } else if (*s == b) {
            cont++;
        }
    }
    return nullptr;
}

// Greedy repeat: takes as many characters as fit, then gives them back one at a time until the
// rest of the pattern matches. "a*ab" on "aaab" first takes three, fails on the rest, and succeeds
// with two. ep is the suffix character, so the rest begins at ep + 1.
const char* PatMaxExpand(TPatState* ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (PatSingleMatch(ms, s + i, p, ep)) {
        i++;
        PatStep(ms);
    }
    while (i >= 0) {
        const char* res = PatMatch(ms, s + i, ep + 1);
        if (res) return res;
        i--;
    }
    return nullptr;
}

// Lazy repeat: tries the rest of the pattern first and takes one more character only when that
// fails. "a-b" on "aab" tries zero, one and then two. PatMatch charges each round, so the loop
// needs no charge of its own.
const char* PatMinExpand(TPatState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        const char* res = PatMatch(ms, s, ep + 1);
        if (res != nullptr) return res;
        if (PatSingleMatch(ms, s, p, ep))
            s++;
        else
            return nullptr;
    }
}

// Matches the rest of the pattern from inside this call, so that a failure can drop the capture
// again before the caller tries another path.
const char* PatStartCapture(TPatState* ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms->level;
    if (level >= kPatMaxCaptures) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = PatMatch(ms, s, p);
    if (res == nullptr) ms->level--;
    return res;
}

const char* PatEndCapture(TPatState* ms, const char* s, const char* p) {
    const int l = PatCaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = PatMatch(ms, s, p);
    // Reopens the capture, because a caller that backtracks may reach this ')' again at a
    // different subject position.
    if (res == nullptr) ms->capture[l].len = kPatCapUnfinished;
    return res;
}

const char* PatMatchCapture(TPatState* ms, const char* s, int l) {
    l = PatCheckCapture(ms, l);
    const size_t len = static_cast<size_t>(ms->capture[l].len);
    // A long captured text costs more than the one step of the item: 1600 bytes add 100.
    PatStep(ms, static_cast<int>(len / 16));
    if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Matches p from s onward and returns the end of the match, or null. Single items without a
// repeat, and those whose end is settled, go round the loop; captures and repeats recurse, since
// they must be able to undo a choice. There is no case for '^': callers strip a leading one, and
// one met here is an ordinary character.
const char* PatMatch(TPatState* ms, const char* s, const char* p) {
    for (;;) {
        PatStep(ms);
        if (p >= ms->patEnd) return s;
        switch (*p) {
            case '(':
                if (p + 1 < ms->patEnd && *(p + 1) == ')') return PatStartCapture(ms, s, p + 2, kPatCapPosition);
                return PatStartCapture(ms, s, p + 1, kPatCapUnfinished);
            case ')': return PatEndCapture(ms, s, p + 1);
            case '$':
                // Only as the last character of the pattern is '$' an anchor; elsewhere it falls
                // through and matches a literal '$'.
                if (p + 1 == ms->patEnd) return s == ms->srcEnd ? s : nullptr;
                break;
            case kPatEsc:
                if (p + 1 < ms->patEnd && *(p + 1) == 'b') {
                    s = PatMatchBalance(ms, s, p + 2);
                    if (s == nullptr) return nullptr;
                    // Steps over '%', 'b' and both delimiters.
                    p += 4;
                    continue;
                }
                if (p + 1 < ms->patEnd && *(p + 1) == 'f') {
                    p += 2;
                    if (p >= ms->patEnd || *p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                    const char* ep = PatClassEnd(ms, p);
                    // The frontier test consumes nothing: the character before must be outside the
                    // set and the one here inside it. Both ends of the subject count as '\0', so
                    // "%f[%w]" matches at the very start of "word".
                    const char previous = s == ms->srcInit ? '\0' : *(s - 1);
                    const char current = s < ms->srcEnd ? *s : '\0';
                    if (PatMatchBracketClass(PatUchar(previous), p, ep - 1) ||
                        !PatMatchBracketClass(PatUchar(current), p, ep - 1))
                        return nullptr;
                    p = ep;
                    continue;
                }
                if (p + 1 < ms->patEnd && std::isdigit(PatUchar(*(p + 1)))) {
                    s = PatMatchCapture(ms, s, PatUchar(*(p + 1)));
                    if (s == nullptr) return nullptr;
                    p += 2;
                    continue;
                }
                break;
            default: break;
        }
        const char* ep = PatClassEnd(ms, p);
        const int m = PatSingleMatch(ms, s, p, ep);
        const char next = ep < ms->patEnd ? *ep : '\0';
        switch (next) {
            case '?': {
                const char* res = nullptr;
                // Tries with the character first; if the rest then fails, the loop goes on from
                // the same s as though the item were absent.
                if (m && (res = PatMatch(ms, s + 1, ep + 1)) != nullptr) return res;
                p = ep + 1;
                continue;
            }
            case '*': return PatMaxExpand(ms, s, p, ep);
            // One character is required here, and PatMaxExpand then adds zero or more after it.
            case '+': return m ? PatMaxExpand(ms, s + 1, p, ep) : nullptr;
            case '-': return PatMinExpand(ms, s, p, ep);
            default:
                if (!m) return nullptr;
                s++;
                p = ep;
                continue;
        }
    }
}

// With no captures in the pattern, index 0 stands for the whole match from s to e, which lets "%1"
// work in a replacement for a pattern without parentheses.
void PatPushOneCapture(TPatState* ms, int i, const char* s, const char* e) {
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        else
            luaL_error(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == kPatCapUnfinished) luaL_error(ms->L, "unfinished capture");
    if (l == kPatCapPosition)
        lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
}

int PatPushCaptures(TPatState* ms, const char* s, const char* e) {
    // find passes a null s because it has already pushed the match's bounds, so without captures
    // nothing is added; match, gmatch and gsub get the whole match instead.
    const int n = (ms->level == 0 && s) ? 1 : ms->level;
    // Lua guarantees a C function 20 free stack slots, fewer than the 32 captures allowed.
    luaL_checkstack(ms->L, n, "too many captures");
    for (int i = 0; i < n; i++) PatPushOneCapture(ms, i, s, e);
    return n;
}

// Negative positions count from the end: -3 in a subject of length 10 gives 8. One that falls
// before the start gives 0, which PatFindAux then clamps to the first character.
ptrdiff_t PatPosRelative(ptrdiff_t pos, size_t len) {
    if (pos < 0) pos += static_cast<ptrdiff_t>(len) + 1;
    return pos >= 0 ? pos : 0;
}

// Patterns are checked once, before any matching.
const char* PatCheckedPattern(lua_State* L, int arg, size_t* n) {
    const char* p = luaL_checklstring(L, arg, n);
    if (*n > kPatMaxLength) luaL_error(L, "pattern too long");
    return p;
}

void PatInit(TPatState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
    ms->L = L;
    ms->host = PatHost(L);
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->patEnd = p + lp;
    ms->steps = 0;
    ms->level = 0;
}

// A plain search: the memcmp per position is the cost.
const char* PatFindPlain(TPatState* ms, const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    // The last place where the needle still fits, which keeps memcmp inside the subject: "cd" in
    // "abcd" is tried at offsets 0 to 2. The two length tests above make this subtraction valid.
    const char* last = s + (ls - lp);
    for (const char* at = s; at <= last; ++at) {
        PatStep(ms, 1 + static_cast<int>(lp / 32));
        if (*at == *p && std::memcmp(at, p, lp) == 0) return at;
    }
    return nullptr;
}

int PatFindAux(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    ptrdiff_t init = PatPosRelative(luaL_optinteger(L, 3, 1), ls) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > ls)
        init = static_cast<ptrdiff_t>(ls);
    TPatState ms;
    PatInit(&ms, L, s, ls, p, lp);
    bool plain = lua_toboolean(L, 4) != 0;
    if (!plain) {
        plain = true;
        for (size_t i = 0; i < lp && plain; ++i)
            if (p[i] == '\0' || std::strchr(kPatSpecials, p[i]) != nullptr) plain = false;
    }
    // A plain find never recurses, so its text may be longer than the pattern limit; everything
    // else is checked before PatMatch runs.
    if (!(find && plain)) PatCheckedPattern(L, 2, &lp);
    if (find && plain) {
        const char* at = PatFindPlain(&ms, s + init, ls - static_cast<size_t>(init), p, lp);
        if (at) {
            lua_pushinteger(L, at - s + 1);
            // The end is inclusive: "cd" in "abcd" reports 3 and 4, and an empty needle reports an
            // end one below its start.
            lua_pushinteger(L, at - s + static_cast<ptrdiff_t>(lp));
            return 2;
        }
    } else {
        const bool anchor = lp > 0 && *p == '^';
        if (anchor) p++;
        const char* s1 = s + init;
        // Tries each start in turn, including the one at the end of the subject, where an empty
        // match or a lone "$" can still succeed. An anchored pattern gets a single try at init.
        do {
            ms.level = 0;
            const char* res = PatMatch(&ms, s1, p);
            if (res != nullptr) {
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, res - s);
                    return PatPushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PatPushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int PatFind(lua_State* L) { return PatFindAux(L, true); }
int PatMatchFn(lua_State* L) { return PatFindAux(L, false); }

// The iterator behind gmatch. Its upvalues hold the subject, the pattern and the offset where the
// next search starts, so each call builds a fresh TPatState and resumes from the offset.
int PatGmatchAux(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    TPatState ms;
    PatInit(&ms, L, s, ls, p, lp);
    for (const char* src = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
        ms.level = 0;
        const char* e = PatMatch(&ms, src, p);
        if (e != nullptr) {
            lua_Integer newStart = e - s;
            // Without this the same empty match would come back forever. "x*" on "ab" matches at
            // offsets 0, 1 and 2; the stored offset is then 3, past the end, and the loop stops.
            if (e == src) newStart++;  // an empty match moves on by one
            lua_pushinteger(L, newStart);
            lua_replace(L, lua_upvalueindex(3));
            return PatPushCaptures(&ms, src, e);
        }
    }
    return 0;
}

int PatGmatch(lua_State* L) {
    size_t lp = 0;
    // Besides checking the type, this turns a number argument into a string in place, so the
    // closure below captures real strings.
    luaL_checkstring(L, 1);
    PatCheckedPattern(L, 2, &lp);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, PatGmatchAux, 3);
    return 1;
}

// Expands the replacement text for one match: %0 is the whole match, %1 to %9 are captures, and
// '%' before another character gives that character.
void PatAddString(TPatState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; i++) {
        PatStep(ms);
        if (news[i] != kPatEsc) {
            luaL_addchar(b, news[i]);
            continue;
        }
        i++;
        if (i >= l) break;
        if (!std::isdigit(PatUchar(news[i]))) {
            luaL_addchar(b, news[i]);
        } else if (news[i] == '0') {
            PatStep(ms, static_cast<int>((e - s) / 16));
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else {
            PatPushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

// Appends the replacement for one match. A function gets the captures as arguments, a table is
// looked up by the first capture, and a nil or false result keeps the matched text.
void PatAddValue(TPatState* ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING: PatAddString(ms, b, s, e); return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PatPushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PatPushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default: break;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    // Takes the value from the top of the stack, which leaves the stack as the buffer expects it
    // between additions.
    luaL_addvalue(b);
}

int PatGsub(lua_State* L) {
    size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = PatCheckedPattern(L, 2, &lp);
    const int tr = lua_type(L, 3);
    // The default allows an empty match at each character and one at the end: gsub("abc", "", "-")
    // makes 4 replacements and gives "-a-b-c-".
    const lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    TPatState ms;
    PatInit(&ms, L, src, srcl, p, lp);
    const bool anchor = lp > 0 && *p == '^';
    if (anchor) p++;
    lua_Integer n = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (n < maxS) {
        // Captures of the previous successful match are still counted and must be dropped before
        // the next try.
        ms.level = 0;
        const char* e = PatMatch(&ms, src, p);
        if (e) {
            n++;
            PatAddValue(&ms, &b, src, e);
        }
        // A non-empty match moves src to its end; otherwise one character is copied so the loop
        // advances. "%w*" on "abc" replaces the word and then the empty match at the end, a count
        // of 2.
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor) break;
    }
    // Copies what was not searched, after the replacement limit or an anchored try ended the loop
    // early.
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// The string library must already be open in L. Its table is changed in place, so method calls
// such as s:find(p), which look in the same table, get these functions too.
void OpenCountedPatterns(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    const luaL_Reg functions[] = {{"find", PatFind}, {"match", PatMatchFn}, {"gmatch", PatGmatch}, {"gsub", PatGsub}};
    for (const luaL_Reg& f : functions) {
        lua_pushcfunction(L, f.func);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace vuvo
