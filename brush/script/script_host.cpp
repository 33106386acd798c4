// The Lua state of a script brush: the sandbox, loading, the entry points and the per-stamp values.
#include "brush/script/script_host.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/text/text_encoding.h"
#include "platform/random.h"

namespace vuvo {

namespace {

// The interval at which Lua runs Hook and also the amount CountHook takes off per run; the two
// have to agree or the budgets drift from what was executed. Charge uses it too, to space its
// clock readings.
constexpr int kHookStep = 1000;
constexpr const char* kStopText = "The brush script was stopped: it ran too long.";
// Bytes allocated per instruction charged: about what copying or scanning them costs.
constexpr size_t kAllocBytesPerStep = 4;

// The steady clock is not moved by changes of the system time, so differences between two readings
// can be trusted as elapsed time.
int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts strokes begun by DrawProgram, over all hosts in the program.
int g_scriptCount = 0;

// A static inside a function is built on first use, so the folder can be set during start-up
// whatever the order of static initialisation. All hosts share it.
std::u16string& Root() {
    static std::u16string root;
    return root;
}
std::string& LangCode() {
    static std::string lang;
    return lang;
}

// The host travels as the user data of the allocator, set by lua_newstate in OpenState. Installing
// an allocator with other user data would break the hook and the charged functions, which find
// their host this way.
CBrushScriptHost* HostOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<CBrushScriptHost*>(ud);
}

// Every block of the state is counted; a growth past the limit fails, which Lua reports as "not enough
// memory". Shrinking never fails, as Lua requires.
void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* host = static_cast<CBrushScriptHost*>(ud);
    // With a null ptr there is no old block, so osize is disregarded.
    const size_t old = ptr != nullptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        // The min keeps the unsigned subtraction from wrapping around below zero.
        host->memoryUsed -= std::min(old, host->memoryUsed);
        return nullptr;
    }
    // The total without this block: with 1000 bytes in use, growing a block from 100 to 300 gives
    // a base of 900 and tests 1200 against the limit.
    const size_t base = host->memoryUsed - std::min(old, host->memoryUsed);
    if (nsize > old && base + nsize > host->memoryLimit) return nullptr;
    // Growth is what C functions that build strings and tables do in proportion to their work; once the
    // budget is spent it fails, which ends the script as surely as the hook.
    if (nsize > old && !host->Charge(static_cast<int64_t>((nsize - old) / kAllocBytesPerStep))) return nullptr;
    // If realloc fails, the old block is still valid and owned by Lua, so the count is changed
    // only after it succeeds.
    void* p = std::realloc(ptr, nsize);
    if (p == nullptr) return nullptr;
    host->memoryUsed = base + nsize;
    return p;
}

// The budgets of the running entry call and stroke, and the stroke's deadline.
void Hook(lua_State* L, lua_Debug*) {
    // luaL_error does not return: it unwinds to the nearest protected call, which is either
    // SafePcall or the lua_pcall of the host.
    CBrushScriptHost* host = HostOf(L);
    host->CountHook();
    if (host->Exhausted()) luaL_error(L, "%s", kStopText);
}

// pcall that does not swallow the stop: once the budget is spent the error goes on up.
int SafePcall(lua_State* L) {
    luaL_checkany(L, 1);
    // The function sits at index 1 with its arguments above it, hence top minus one arguments.
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0 && HostOf(L)->Exhausted()) return lua_error(L);
    // The status goes underneath whatever the call left, so the script sees true and the results,
    // or false and the message.
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// Any option but "count" is an error, so a script cannot stop or tune the collector. Lua gives
// whole kilobytes and the remaining bytes separately: 12 and 512 become 12.5.
int CollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "count");
    if (std::string(option) != "count") return luaL_error(L, "collectgarbage: only \"count\" is available");
    lua_pushnumber(L, static_cast<lua_Number>(lua_gc(L, LUA_GCCOUNT, 0)) +
                          static_cast<lua_Number>(lua_gc(L, LUA_GCCOUNTB, 0)) / 1024.0);
    return 1;
}

// math.random and math.randomseed of Lua 5.1, on the program's generator.
int Random(lua_State* L) {
    // The remainder stays below kRandMax, so r stays below 1 and the floor below cannot go past
    // the upper bound: for random(6), r = 0.99 gives floor(5.94) + 1 = 6.
    const lua_Number r = static_cast<lua_Number>(vuvo::rand() % kRandMax) / static_cast<lua_Number>(kRandMax);
    switch (lua_gettop(L)) {
        case 0: lua_pushnumber(L, r); break;
        case 1: {
            const int u = luaL_checkint(L, 1);
            luaL_argcheck(L, 1 <= u, 1, "interval is empty");
            lua_pushnumber(L, std::floor(r * u) + 1);
            break;
        }
        case 2: {
            const int l = luaL_checkint(L, 1);
            const int u = luaL_checkint(L, 2);
            luaL_argcheck(L, l <= u, 2, "interval is empty");
            // Both ends are included: for random(3, 5), r = 0.5 gives floor(1.5) + 3 = 4.
            lua_pushnumber(L, std::floor(r * (u - l + 1)) + l);
            break;
        }
        default: return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

int RandomSeed(lua_State* L) {
    vuvo::srand(static_cast<uint32_t>(luaL_checkint(L, 1)));
    return 0;
}

// string.rep and table.sort run in one C call: their size is charged before the library's code runs.
int ChargedRep(lua_State* L) {
    size_t len = 0;
    luaL_checklstring(L, 1, &len);
    const lua_Number n = luaL_checknumber(L, 2);
    // A negative or NaN count costs nothing, and huge counts are capped for the cost estimate
    // only; the library function still receives the script's own argument.
    const double count = n > 0 ? std::min<double>(n, 1e15) : 0.0;
    // One step per repetition plus one per 16 bytes copied: a 32-byte string repeated 1000 times
    // costs 1000 + 2000 = 3000.
    if (!HostOf(L)->Charge(static_cast<int64_t>(count + count * static_cast<double>(len) / 16.0)))
        return luaL_error(L, "%s", kStopText);
    // Upvalue 1 is the library's own function, stored by WrapCharged. It is slid under the
    // untouched arguments and called, and what is left on the stack afterwards is its results.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int ChargedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const double n = static_cast<double>(lua_objlen(L, 1));
    // Follows the n log n growth of sorting: 1022 elements cost 4 * 1022 * 10 = 40880. Adding 2
    // keeps the logarithm defined for an empty table.
    if (!HostOf(L)->Charge(static_cast<int64_t>(4.0 * n * std::log2(n + 2.0)))) return luaL_error(L, "%s", kStopText);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Swaps a library function for a wrapper that holds the original as its upvalue. The library has
// to be open already, since the original is fetched from its table.
void WrapCharged(lua_State* L, const char* table, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Lua 5.1 expects its library openers to be called through Lua with the name as argument, not as
// plain C functions.
void OpenLib(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void SetGlobalNil(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Does nothing when the global is not a table, so a library that is absent causes no error.
void SetFieldNil(lua_State* L, const char* table, const char* name) {
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// Runs inside lua_cpcall, so a memory error while building the sandbox is caught.
int Setup(lua_State* L) {
    // lua_cpcall passes its user pointer as the single argument, a light userdata.
    auto* host = static_cast<CBrushScriptHost*>(lua_touserdata(L, 1));
    OpenLib(L, luaopen_base, "");
    OpenLib(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLib(L, luaopen_string, LUA_STRLIBNAME);
    OpenLib(L, luaopen_table, LUA_TABLIBNAME);
    // The removals must follow the openers that create these names; luaopen_base of Lua 5.1 also
    // brings in coroutine. Among them are the functions that turn text or files into code, and
    // xpcall, which would catch the stop error without the check SafePcall makes.
    for (const char* name : {"load", "loadstring", "loadfile", "dofile", "require", "module", "getfenv", "setfenv",
                             "print", "xpcall", "coroutine", "newproxy", "gcinfo"})
        SetGlobalNil(L, name);
    SetFieldNil(L, LUA_STRLIBNAME, "dump");
    OpenCountedPatterns(L);
    WrapCharged(L, LUA_STRLIBNAME, "rep", ChargedRep);
    WrapCharged(L, LUA_TABLIBNAME, "sort", ChargedSort);
    lua_pushcfunction(L, CollectGarbage);
    lua_setfield(L, LUA_GLOBALSINDEX, "collectgarbage");
    lua_pushcfunction(L, SafePcall);
    lua_setfield(L, LUA_GLOBALSINDEX, "pcall");
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_MATHLIBNAME);
    lua_pushcfunction(L, Random);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, RandomSeed);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);
    CBrushScript::Register(L, host);
    return 0;
}

// Returns false for an unreadable file and for one past the limit. tooLarge is written only in the
// second case, so the caller has to start it as false to tell them apart.
bool ReadText(const std::u16string& path, size_t limit, std::string* out, bool* tooLarge) {
    std::ifstream in(unicode_to_utf8(path), std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    // The size is checked before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<uint64_t>(size) > limit) {
        *tooLarge = true;
        return false;
    }
    in.seekg(0);
    out->assign(static_cast<size_t>(size), '\0');
    in.read(out->data(), size);
    return static_cast<bool>(in) || in.eof();
}

// NaN fails the first comparison and becomes 0.
double Clamp01(double v) { return v >= 0.0 ? (v <= 1.0 ? v : 1.0) : 0.0; }

}  // namespace

// ---- CDidudBrush's side ----

CBrushScriptHost& CDidudBrush::ScriptHost() {
    // The host is created on first use and keeps a reference to this engine, which it needs for
    // its layers, modes and dirty area.
    if (!scriptHost_) scriptHost_ = std::make_shared<CBrushScriptHost>(*this);
    return *scriptHost_;
}

void CDidudBrush::DrawProgram(CDidudBrushParam& param, int index, double dist, double t, bool& drawn) {
    ScriptHost().DrawProgram(param, index, dist, t, drawn);
}

// ---- Host ----

CBrushScriptHost::CBrushScriptHost(CDidudBrush& engine) : engine_(engine), limits_(DefaultLimits()) {}

// lua_close frees its blocks through Alloc, which writes to this object, so the state has to be
// closed while the members still exist.
CBrushScriptHost::~CBrushScriptHost() { FreeLua(); }

// Returns a reference that can be changed. A host copies the limits on construction and again at
// each load, so a change takes effect from the next load.
TScriptLimits& CBrushScriptHost::DefaultLimits() {
    static TScriptLimits limits;
    return limits;
}

int CBrushScriptHost::StrokeCount() { return g_scriptCount; }

// Can be called repeatedly, and also when nothing was loaded. It leaves error_ alone, so the query
// methods can free the state and still have their message read afterwards.
void CBrushScriptHost::FreeLua() {
    if (lua_ != nullptr) lua_close(lua_);
    lua_ = nullptr;
    loaded_ = false;
    // Reset only after lua_close, because closing still counts memory down through Alloc.
    memoryUsed = 0;
    work32_.Free();
    work8_.Free();
    work1_.Free();
}

// Sizes the scratch images to the current layer. They are freed first, so an image that is not
// needed stays at width 0, which is what the drawing code tests.
void CBrushScriptHost::RebuildWork() {
    work32_.Free();
    work8_.Free();
    work1_.Free();
    CDidudBrush& e = engine_;
    int w = 0, h = 0;
    if (e.bpp_ == 32 && e.t32_.layer != nullptr) {
        w = e.t32_.layer->width;
        h = e.t32_.layer->height;
        if (e.t32_.mask != nullptr || e.protectAlpha_ || e.eraseMode_) work32_.Resize(w, h);
        // Allocated even without mask or erasing, because the mode is still 0 when this runs at
        // load time and the script may choose mode 1 later, where PaintShape needs this image.
        work8_.Resize(w, h);
    } else if (e.bpp_ == 8 && e.t8_.layer != nullptr) {
        w = e.t8_.layer->width;
        h = e.t8_.layer->height;
        work8_.Resize(w, h);
    } else if (e.bpp_ == 1 && e.t1_.layer != nullptr) {
        w = e.t1_.layer->width;
        h = e.t1_.layer->height;
        if (e.t1_.mask != nullptr || e.eraseMode_) work1_.Resize(w, h);
        work8_.Resize(w, h);
    }
    if (w > 0 && h > 0) e.scriptDirty_.Resize(w, h, 128);
}

const char* CBrushScriptHost::StopText() { return kStopText; }

// Called twice per load: before the state is created, since Alloc already charges, and again
// before the script's own code, so that building the sandbox costs the script nothing.
void CBrushScriptHost::StartBudgets() {
    budget = limits_.instructions;
    strokeBudget = limits_.strokeInstructions;
    scriptNs_ = 0;
    callStartNs_ = MonotonicNs();
    timedOut = false;
}

// Adds the running call to the time of finished ones: with a limit of 500 ms, 300 ms already used
// and 250 ms in this call set timedOut. The flag then stays set until StartBudgets.
void CBrushScriptHost::CheckDeadline() {
    // Only the time spent in the script counts: a long stroke drawn slowly is no runaway.
    if (scriptNs_ + (MonotonicNs() - callStartNs_) > limits_.strokeMs * 1'000'000) timedOut = true;
}

// Takes off a whole step per run. After Charge has set the hook to single instructions this
// overcounts, but by then the budget is already spent.
void CBrushScriptHost::CountHook() {
    budget -= kHookStep;
    strokeBudget -= kHookStep;
    CheckDeadline();
}

// Charges work done in C against both budgets. On false the caller must give up: Alloc returns
// null, and the wrappers raise the stop error.
bool CBrushScriptHost::Charge(int64_t cost) {
    budget -= cost;
    strokeBudget -= cost;
    // C work runs without the hook: it looks at the clock itself, as often as the hook would.
    chargedSinceClock_ += cost;
    if (chargedSinceClock_ >= kHookStep) {
        // Small charges add up before the clock is read: ten charges of 100 cause one reading.
        chargedSinceClock_ = 0;
        CheckDeadline();
    }
    // On failure the state pointer is tested below, because lua_newstate allocates through here
    // before lua_ has been assigned.
    if (!Exhausted()) return true;
    // The hook never runs inside a C function: it comes at the very next instruction instead.
    if (lua_ != nullptr) lua_sethook(lua_, Hook, LUA_MASKCOUNT, 1);
    return false;
}

// The limit and budgets have to be in place before lua_newstate, whose first allocations already
// go through Alloc. On failure lua_ is null again, so a half-built sandbox is not kept.
bool CBrushScriptHost::OpenState() {
    memoryUsed = 0;
    memoryLimit = limits_.memory;
    StartBudgets();
    lua_ = lua_newstate(Alloc, this);
    if (lua_ == nullptr) {
        error_ = "not enough memory";
        return false;
    }
    // Set before Setup runs, so building the sandbox is under the budgets too.
    lua_sethook(lua_, Hook, LUA_MASKCOUNT, kHookStep);
    if (lua_cpcall(lua_, Setup, this) != 0) {
        error_ = lua_isstring(lua_, -1) ? lua_tostring(lua_, -1) : "not enough memory";
        lua_close(lua_);
        lua_ = nullptr;
        return false;
    }
    return true;
}

bool CBrushScriptHost::RunText(const std::string& source) {
    std::string_view text(source);
    // A UTF-8 byte order mark is dropped first, so the signature test below looks at the first
    // real byte of the script.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // luaL_loadbuffer accepts both source text and compiled chunks, and tells them apart by this
    // first byte.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        error_ = "The brush script is not Lua source text: precompiled chunks are refused.";
        return false;
    }
    if (!OpenState()) return false;
    ++loads_;
    StartBudgets();
    // Compiles the text and then runs its top level, which defines main and the other entry
    // points. The leading "=" makes Lua show the chunk name as it stands in messages.
    const bool ran = luaL_loadbuffer(lua_, text.data(), text.size(), "=brush script") == 0 &&
                     lua_pcall(lua_, 0, LUA_MULTRET, 0) == 0;
    scriptNs_ += MonotonicNs() - callStartNs_;
    if (!ran) {
        // Exhausted is asked first, because a spent budget can also surface as Lua's memory error
        // when Alloc refuses to grow a block.
        error_ = Exhausted() ? kStopText : lua_isstring(lua_, -1) ? lua_tostring(lua_, -1) : "error";
        if (Exhausted()) stopped_ = true;
        lua_settop(lua_, 0);
        return false;
    }
    lua_settop(lua_, 0);
    loaded_ = true;
    return true;
}

// Sets starting values before the top level of the script runs, so nothing is carried over from
// the previous stroke. Without a brush the parameters are 0.
static void Prepare(CBrushScriptHost& host, const CBrushInfo* brush) {
    host.width = host.widthMax = 1.0;
    host.widthMin = 0.5;
    host.opacity = 1.0;
    for (int i = 0; i < CBrushProperty::kMax; ++i) host.params[i] = brush != nullptr ? brush->prop.value[i] : 0;
}

// Takes the same steps as InitLua but with the text handed in. The old state goes first, and the
// limits are copied afresh so that a change to the defaults applies to this load.
bool CBrushScriptHost::InitLuaText(const std::string& text, const CBrushInfo* brush) {
    FreeLua();
    engine_.scriptMode_ = 0;
    limits_ = DefaultLimits();
    Prepare(*this, brush);
    RebuildWork();
    loaded_ = false;
    stopped_ = false;
    error_.clear();
    return RunText(text);
}

// Returns true only if a script was found and its top level ran through. A brush without a script
// file returns false with an empty error, while a bad name or an oversized file leaves a message.
bool CBrushScriptHost::InitLua(CBrushStroke* stroke) {
    FreeLua();
    engine_.scriptMode_ = 0;
    limits_ = DefaultLimits();
    const CBrushInfo* brush = stroke != nullptr ? stroke->Info() : nullptr;
    Prepare(*this, brush);
    RebuildWork();
    loaded_ = false;
    stopped_ = false;
    error_.clear();
    // Source text set on the host takes the place of the brush's own file, which is then not
    // looked at.
    if (useSourceText_) return RunText(sourceText_);
    if (brush == nullptr || brush->scriptFile.empty()) return false;
    std::string why;
    const std::u16string path = CBrushScript::ResolvePath(brush->scriptFile, &why);
    if (path.empty()) {
        error_ = why;
        return false;
    }
    std::string text;
    bool tooLarge = false;
    if (!ReadText(path, limits_.fileBytes, &text, &tooLarge)) {
        if (tooLarge) {
            error_ = "The brush script file is too large.";
            return false;
        }
        text.clear();  // an unreadable file is an empty script
    }
    return RunText(text);
}

// Expects the arguments already pushed. On success the results stay on the stack for the caller to
// read and clear; on failure the stack is emptied. A missing function is a failed call too, and
// keepError false keeps that out of error_ for optional entry points.
bool CBrushScriptHost::Call(const char* name, int args, int results, bool keepError) {
    lua_getfield(lua_, LUA_GLOBALSINDEX, name);
    // The function was pushed last and has to lie under its arguments: with three of them x, y, p,
    // f becomes f, x, y, p.
    lua_insert(lua_, -(args + 1));
    // The call budget is refilled here but strokeBudget is not, so many cheap calls still add up.
    budget = limits_.instructions;
    // Charge may have left the hook firing at each instruction, so the normal interval is set
    // again.
    lua_sethook(lua_, Hook, LUA_MASKCOUNT, kHookStep);
    callStartNs_ = MonotonicNs();
    const int status = lua_pcall(lua_, args, results, 0);
    scriptNs_ += MonotonicNs() - callStartNs_;
    if (status != 0) {
        if (Exhausted()) {
            stopped_ = true;
            error_ = kStopText;
        } else if (keepError) {
            error_ = lua_isstring(lua_, -1) ? lua_tostring(lua_, -1) : "error";
        }
        lua_settop(lua_, 0);
        return false;
    }
    return true;
}

// Test run: loads the script and calls main once at position 0, 0 with pressure 1. The state is
// freed afterwards, but a message from loading or from main stays in error_.
bool CBrushScriptHost::CheckProgram(CBrushStroke* stroke) {
    InitLua(stroke);
    bool ok = false;
    if (loaded_) {
        lua_pushnumber(lua_, 0.0);
        lua_pushnumber(lua_, 0.0);
        lua_pushnumber(lua_, 1.0);
        ok = Call("main", 3, 1, true);
        lua_settop(lua_, 0);
    }
    FreeLua();
    return ok;
}

// Each query loads the script afresh and frees it again. Index 0 asks the script's function
// param1, index 1 param2 and so on. If that function is missing, fails or gives no label, the
// result is false and the outputs are untouched.
bool CBrushScriptHost::GetProgramParam(CBrushStroke* stroke, int index, std::u16string& label, int* minimum,
                                       int* maximum, int* defaultValue) {
    if (index < 0 || index >= CBrushProperty::kMax) return false;
    InitLua(stroke);
    bool ok = false;
    if (loaded_) {
        const std::string name = "param" + std::to_string(index + 1);
        if (Call(name.c_str(), 0, 4, false) && lua_isstring(lua_, 1)) {
            size_t n = 0;
            const char* s = lua_tolstring(lua_, 1, &n);
            label = DecodeUtf8(std::string_view(s, n), false);
            int lo = static_cast<int>(lua_tointeger(lua_, 2));
            int hi = static_cast<int>(lua_tointeger(lua_, 3));
            *defaultValue = static_cast<int>(lua_tointeger(lua_, 4));
            // Reversed limits are swapped before being held to 0 and 100: 150 and 20 become 20 and
            // 100. The default is passed on as given; SetParam limits the value later.
            if (lo > hi) std::swap(lo, hi);
            lo = std::max(lo, 0);
            hi = std::min(hi, 100);
            *minimum = lo;
            *maximum = hi;
            ok = true;
        }
        if (lua_ != nullptr) lua_settop(lua_, 0);
    }
    FreeLua();
    return ok;
}

// A script without use_base gives false and leaves useBase untouched, so the caller's own default
// stands.
bool CBrushScriptHost::GetProgramMark(CBrushStroke* stroke, bool* useBase) {
    InitLua(stroke);
    bool ok = false;
    if (loaded_ && Call("use_base", 0, 1, false)) {
        *useBase = lua_toboolean(lua_, -1) != 0;
        ok = true;
    }
    FreeLua();
    return ok;
}

// Size is held to 1 to 2000 and ratio to 0 to 1. On failure neither output is written, which
// SetParam relies on for its fallback values.
bool CBrushScriptHost::GetProgramDefault(CBrushStroke* stroke, double* size, double* ratio) {
    InitLua(stroke);
    bool ok = false;
    if (loaded_ && Call("default_size", 0, 2, false)) {
        double s = lua_tonumber(lua_, 1);
        double r = lua_tonumber(lua_, 2);
        if (!(s >= 1.0)) s = 1.0;  // NaN too
        if (s > 2000.0) s = 2000.0;
        if (!(r >= 0.0)) r = 0.0;
        if (r > 1.0) r = 1.0;
        *size = s;
        *ratio = r;
        ok = true;
    }
    FreeLua();
    return ok;
}

void CBrushScriptHost::SetProgCanvas(int w, int h, int dpi, double angle) {
    canvasWidth = w;
    canvasHeight = h;
    canvasDpi = dpi;
    canvasAngle = angle;
}

// Runs main for one stamp. The position, pressure and direction come from the stroke's curve and
// are left in the host's fields or passed as arguments; what the script painted comes back through
// stampRect and is added to the caller's rectangle.
void CBrushScriptHost::DrawProgram(CDidudBrushParam& param, int index, double distance, double t, bool& drawn) {
    CDidudBrush& e = engine_;
    if (e.type_ != btProgram || param.stroke == nullptr || param.stroke->Info() == nullptr) return;
    // Set before the early returns below, so it holds for a skipped stamp as well; scriptRect is
    // then left as it was.
    param.scriptRectSet = true;
    // Stamps that hardly move are skipped, except the first, so that a single click still paints.
    if (!e.firstStamp_ && distance < 0.01) return;
    const CBrushStroke* stroke = param.stroke;
    const CBrushInfo* brush = stroke->Info();
    const double f = t - std::floor(t);
    double x = 0.0, y = 0.0, p = 0.0, length = 0.0;
    stroke->GetInterpolate(index, f, &x, &y, &p, &length);
    // Limited on both sides of the pressure curve: the curve gets a value from 0 to 1, and so does
    // the script.
    p = Clamp01(brush->Control(Clamp01(p)));
    // One load per stroke: a script that fails to load reports once instead of at every stamp.
    if (e.firstStamp_ && triedSerial_ != e.strokeSerial_) {
        triedSerial_ = e.strokeSerial_;
        ++g_scriptCount;
        InitLua(param.stroke);
    }
    // Reached at each later stamp of a stroke whose script failed to load or was stopped; it stays
    // off until another load.
    if (!loaded_ || stopped_ || lua_ == nullptr) {
        drawn = false;
        return;
    }
    // The direction comes from a second point slightly further along. When its fraction wraps it
    // belongs to the next segment: t = 0.995 gives f2 = 0.005, which is below f, so index + 1 is
    // used.
    const double t2 = t + 0.01;
    const double f2 = t2 - std::floor(t2);
    double x2 = x, y2 = y, p2 = 0.0;
    stroke->GetInterpolate(index + (f2 < f ? 1 : 0), f2, &x2, &y2, &p2, &length);
    double dx = x2 - x, dy = y2 - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction; the script then gets 0, 0 instead of a division by zero.
    if (d != 0.0 && std::isfinite(d)) {
        dx /= d;
        dy /= d;
    } else {
        dx = dy = 0.0;
    }
    dirX = dx;
    dirY = dy;
    // The cosine of a right angle is practically 0, so the normal is the direction turned by 90
    // degrees: 1, 0 becomes 0, 1.
    const double c90 = std::cos(std::acos(-1.0) / 2.0);
    normalX = dirX * c90 - dirY;
    normalY = dirY * c90 + dirX;
    if (param.info != nullptr) {
        foreColor = param.info->color;
        backColor = param.info->colorBG;
        antialias = param.info->antialias;
    }
    opacity = Clamp01(brush->alpha);
    offsetX = e.maskOffsetX_;
    offsetY = e.maskOffsetY_;
    // The script works with diameters while the engine passes radii, hence the doubling.
    width = 2.0 * param.radius;
    widthMax = 2.0 * param.radiusMax;
    widthMin = 2.0 * param.radiusMin;
    // Has to come before main, whose painting refills it through AddLuaRect.
    stampRect.SetNull();
    drawn = true;
    // Each stamp earns back an allowance, capped at the full stroke budget: with a cap of 1000,
    // 900 left and an allowance of 200, the stamp starts with 1000. A long stroke of modest stamps
    // can thus go on, while a costly script still runs dry. The time used is eased in the same way
    // on the next line, but not below 0.
    strokeBudget = std::min(strokeBudget + limits_.stampInstructions, limits_.strokeInstructions);
    scriptNs_ = std::max<int64_t>(0, scriptNs_ - limits_.stampMs * 1'000'000);
    lua_pushnumber(lua_, x);
    lua_pushnumber(lua_, y);
    lua_pushnumber(lua_, p);
    // The result is not needed: an ordinary error stays in error_ and later stamps still run,
    // while a spent budget shows in stopped_.
    Call("main", 3, 1, true);
    if (lua_ != nullptr) lua_settop(lua_, 0);
    if (stopped_) {
        TakeBackStroke(param.stroke);
        drawn = false;
        return;
    }
    // If the first stamp painted nothing, a single pixel at its position stands in, so the stroke
    // starts with a rectangle that is not empty.
    if (e.firstStamp_ && stampRect.IsNull() && std::isfinite(x) && std::isfinite(y))
        stampRect.Set(static_cast<int>(x), static_cast<int>(y), 1, 1);
    param.scriptRect.Add(&stampRect);
}

// Ends a stroke by calling the script's optional function last. It loads the script itself if no
// stamp has done so for this stroke.
void CBrushScriptHost::LastProgram(CBrushStroke* stroke, const CDidudBrushUpdateInfo& info, double x, double y,
                                   double pressure) {
    CDidudBrush& e = engine_;
    if (stroke == nullptr || stroke->Info() == nullptr) return;
    if (e.firstStamp_ && triedSerial_ != e.strokeSerial_) {
        triedSerial_ = e.strokeSerial_;
        InitLua(stroke);
    }
    triedSerial_ = UINT64_MAX;  // the next stroke loads afresh
    const CBrushInfo* brush = stroke->Info();
    // No stamp supplies radii here, so the widths come from the brush at full and at zero
    // pressure.
    width = widthMax = brush->Width(1.0);
    widthMin = brush->Width(0.0);
    opacity = Clamp01(brush->alpha);
    if (!loaded_ || stopped_ || lua_ == nullptr) return;
    // The function is looked up before the call, so a script that does not define it ends quietly
    // here.
    lua_getfield(lua_, LUA_GLOBALSINDEX, "last");
    const bool isFunction = lua_isfunction(lua_, -1);
    lua_pop(lua_, 1);
    if (!isFunction) return;
    lua_pushnumber(lua_, x);
    lua_pushnumber(lua_, y);
    lua_pushnumber(lua_, pressure);
    Call("last", 3, 1, false);
    if (lua_ != nullptr) lua_settop(lua_, 0);
    if (stopped_) {
        error_ = kStopText;
        TakeBackStroke(stroke);
        return;
    }
    // In mode 1 the painting of last sits in the stroke buffer and still has to be composited into
    // the layer. stampRect is not reset before the call, so it also covers the final stamp.
    if (e.scriptMode_ == 1 && !stampRect.IsNull()) {
        NRECT r = stampRect;
        r.Extend(2, 2);
        if (e.bpp_ == 32)
            e.UpdateBlt(e.t32_, brush, info, r);
        else if (e.bpp_ == 8)
            e.UpdateBlt(e.t8_, brush, info, r);
        else if (e.bpp_ == 1)
            e.UpdateBlt1(brush, info, r);
        stroke->rect.Add(&r);
    }
}

// Undoes a stopped stroke by copying the layer back from the image kept from before it. The area
// joins the script's dirty tiles, the stroke's rectangle and the current stamp, which may not have
// reached the stroke yet.
void CBrushScriptHost::TakeBackStroke(CBrushStroke* stroke) {
    CDidudBrush& e = engine_;
    NRECT r;
    e.scriptDirty_.GetRect(&r);
    if (stroke != nullptr) r.Add(&stroke->rect);
    r.Add(&stampRect);
    if (r.IsNull()) return;
    // The engine's compositing reaches a little past what the script painted.
    r.Extend(256, 256);
    if (e.bpp_ == 32 && e.t32_.layer != nullptr && e.t32_.before != nullptr) e.t32_.layer->Sync(e.t32_.before, &r);
    if (e.bpp_ == 8 && e.t8_.layer != nullptr && e.t8_.before != nullptr) e.t8_.layer->Sync(e.t8_.before, &r);
    if (e.bpp_ == 1 && e.t1_.layer != nullptr && e.t1_.before != nullptr) e.t1_.layer->Sync(e.t1_.before, &r);
    // Without this, coverage of the abandoned stroke would remain in the buffer.
    if (CImageTile8* buffer = StrokeBuffer()) buffer->Clear();
}

// ---- CBrushScript ----

void CBrushScript::SetRoot(const std::u16string& folder) {
    // A separator is added where missing, because ResolvePath simply joins folder and name. An
    // empty folder stays empty and means that none is set.
    Root() = folder;
    if (!Root().empty() && Root().back() != u'/' && Root().back() != u'\\') Root().push_back(u'/');
}
const std::u16string& CBrushScript::GetRoot() { return Root(); }
void CBrushScript::SetLang(const std::string& code) { LangCode() = code; }
const std::string& CBrushScript::GetLang() { return LangCode(); }

// Returns an empty path on refusal and puts the reason in why; on success why is not touched.
// Whether the file exists is not checked here.
std::u16string CBrushScript::ResolvePath(const std::u16string& name, std::string* why) {
    // Only bare names: a separator or a leading ".." in a brush record would run a file outside the folder.
    const bool bare = !name.empty() && name.find_first_of(u"/\\") == std::u16string::npos && name != u"." &&
                      name != u".." && name.find(u'\0') == std::u16string::npos && name.find(u"..") != 0;
    if (!bare) {
        *why = "The brush script name is not a bare file name.";
        return {};
    }
    if (Root().empty()) {
        *why = "No brush script folder is set.";
        return {};
    }
    return Root() + name;
}

// Fills the brush's parameter list by asking its script, using a temporary stroke and engine so
// that no real stroke is disturbed. With setDefaults the values, size and ratio are replaced by
// the script's own; without it the user's values are kept and only limited to the ranges.
std::string CBrushScript::SetParam(CBrushInfo* brush, bool setDefaults) {
    if (brush == nullptr || brush->type != btProgram) return {};
    brush->prop.count = 0;
    CBrushStroke stroke;
    stroke.SetInfo(brush);
    CDidudBrush engine;
    CBrushScriptHost& host = engine.ScriptHost();
    std::string result;
    for (int i = 0; i < CBrushProperty::kMax; ++i) {
        std::u16string label;
        int lo = 0, hi = 0, def = 0;
        if (host.GetProgramParam(&stroke, i, label, &lo, &hi, &def)) {
            brush->prop.name[i] = label;
            brush->prop.min[i] = lo;
            brush->prop.max[i] = hi;
            if (setDefaults) brush->prop.value[i] = def;
            ++brush->prop.count;
        }
        // Each query loads the script again and clears the old error first, so the string returned
        // is the one from the last parameter asked.
        result = host.Error();
    }
    // std::clamp needs its lower limit first, and limits such as 120 and 150 leave GetProgramParam
    // as 120 and 100, so the two are put in order here.
    for (int i = 0; i < CBrushProperty::kMax; ++i)
        brush->prop.value[i] = std::clamp(brush->prop.value[i], std::min(brush->prop.min[i], brush->prop.max[i]),
                                          std::max(brush->prop.min[i], brush->prop.max[i]));
    brush->useBase = false;
    bool mark = false;
    if (host.GetProgramMark(&stroke, &mark)) brush->useBase = mark;
    if (setDefaults) {
        // These values stand when the script has no default_size function.
        double size = 10.0, ratio = 0.0;
        host.GetProgramDefault(&stroke, &size, &ratio);
        brush->size = size;
        brush->storedSize = size;
        brush->minR = ratio;
    }
    return result;
}

}  // namespace vuvo
