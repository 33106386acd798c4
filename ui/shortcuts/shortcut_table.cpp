/*
 * Keeps the command bindings in one vector with a row per known command id, and reads and writes
 * them as XML. The rows must exist before anything is bound, because Overwrite changes existing
 * rows only and silently drops an unknown id. A bulk load, from the defaults or from a file, first
 * unbinds every row, so a command the source does not mention ends up without a key. Lookups by id
 * or by binding stop at the first match, so the earlier of two equal rows counts.
 */
#include "ui/shortcuts/shortcut_table.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/files/file_system.h"
#include "core/text/text_encoding.h"
#include "fileformats/xml/xml_file.h"
#include "ui/shortcuts/shortcut_data.h"

namespace vuvo {
namespace {

// A hand-written file of some hundred bindings is a few KB; anything far larger is not ours.
constexpr size_t kShortcutFileMaxBytes = size_t{1} << 20;

// A missing attribute reads as empty text, so an Action without "key" leaves its command unbound.
std::u16string ShortcutAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? DecodeUtf8(value, false) : std::u16string();
}

// Only the exact text "true", as BoolStr writes it, sets a flag; "True", "1" or a missing
// attribute reads as false.
bool ShortcutFlag(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value && std::string_view(value) == "true";
}

}  // namespace

std::u16string CShortcutPattern::Text() const {
    // Sized first: appending to a string that may still grow draws GCC 12's false -Wstringop-overread
    // where this is inlined beside much other string code (a unity batch under the precompiled header).
    const std::u16string_view modifiers[] = {ctrl ? u"Ctrl+" : u"", shift ? u"Shift+" : u"", alt ? u"Alt+" : u""};
    // Ctrl and Shift with the key N need 5 + 6 + 1 = 12 characters: the copies start at 0 and 5,
    // and the key lands at 11.
    size_t length = key.size();
    for (const std::u16string_view m : modifiers) length += m.size();
    std::u16string text(length, u'\0');
    size_t at = 0;
    for (const std::u16string_view m : modifiers) {
        std::copy(m.begin(), m.end(), text.begin() + static_cast<ptrdiff_t>(at));
        at += m.size();
    }
    std::copy(key.begin(), key.end(), text.begin() + static_cast<ptrdiff_t>(at));
    return text;
}

CPimolaShortcut::CPimolaShortcut() {
    PrepareList();
    SetDefault();
}

// Starts the rows afresh: bindings, translations and rows from Add are lost, and each name is the
// bare id until Translate replaces it.
void CPimolaShortcut::PrepareList() {
    patterns.clear();
    for (const char16_t* id : kShortcutCommandIds) patterns.emplace_back(id);
}

void CPimolaShortcut::SetDefault() {
    ClearKey();
    for (const ShortcutDefault& d : kShortcutDefaults) Overwrite(CShortcutPattern(d.id, d.ctrl, d.shift, d.alt, d.key));
}

void CPimolaShortcut::ClearKey() {
    for (CShortcutPattern& p : patterns) {
        p.key.clear();
        p.ctrl = p.shift = p.alt = false;
    }
}

// Copies the key and the three flags only. Patterns built from an id carry that id as their name,
// so copying the whole record would wipe the translated name and category.
void CPimolaShortcut::Overwrite(const CShortcutPattern& pattern) {
    for (CShortcutPattern& p : patterns) {
        if (p.id != pattern.id) continue;
        p.key = pattern.key;
        p.ctrl = pattern.ctrl;
        p.shift = pattern.shift;
        p.alt = pattern.alt;
        return;
    }
}

void CPimolaShortcut::Translate(const std::u16string& id, const std::u16string& name, const std::u16string& category) {
    for (CShortcutPattern& p : patterns) {
        if (p.id != id) continue;
        p.name = name;
        p.category = category;
        return;
    }
}

// Finds the row by id alone and ignores the binding passed in. The row itself stays, so the
// command can be bound again later.
void CPimolaShortcut::Delete(const CShortcutPattern& pattern) {
    for (CShortcutPattern& p : patterns) {
        if (p.id != pattern.id) continue;
        p.key.clear();
        p.ctrl = p.shift = p.alt = false;
        return;
    }
}

void CPimolaShortcut::AddString(std::u16string& text, const std::u16string& part) {
    text = text.empty() ? part : text + u"+" + part;
}

std::u16string CPimolaShortcut::GetShortcut(const std::u16string& id) const {
    for (const CShortcutPattern& p : patterns) {
        if (p.id != id) continue;
        std::u16string text;
        if (p.ctrl) AddString(text, u"Ctrl");
        if (p.shift) AddString(text, u"Shift");
        if (p.alt) AddString(text, u"Alt");
        // ClearKey and Delete drop the flags together with the key, so a command they unbind gives
        // empty text here, not a lone modifier.
        if (!text.empty() || !p.key.empty()) AddString(text, p.key);
        return text;
    }
    return {};
}

void CPimolaShortcut::GetCategory(std::vector<CShortcutPattern>& list, const std::u16string& prefix) const {
    const size_t n = patterns.size();
    for (size_t i = 0; i < n; ++i) {
        // An id shorter than the prefix does not match, and an empty prefix matches every row.
        // Copies are appended; what the list already held stays.
        if (patterns[i].id.compare(0, prefix.size(), prefix) == 0) list.push_back(patterns[i]);
    }
}

// The id is not compared, so a binding already in the table finds its own row too, and a pattern
// without key and flags finds the first unbound command. The clash record is written only when the
// result is true.
bool CPimolaShortcut::IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& clash) const {
    for (const CShortcutPattern& p : patterns) {
        if (p.key == pattern.key && p.ctrl == pattern.ctrl && p.shift == pattern.shift && p.alt == pattern.alt) {
            clash = p;
            return true;
        }
    }
    return false;
}

void CPimolaShortcut::Save(const std::u16string& path) const {
    TiXmlDocument doc;
    TiXmlElement* root = NewXmlDocument(doc, "Shortcut");
    for (const CShortcutPattern& p : patterns) {
        // Leaving out unbound commands loses nothing: Open clears the table first, so absence from
        // the file means unbound.
        if (p.key.empty()) continue;
        auto* action = new TiXmlElement("Action");
        action->SetAttribute("id", unicode_to_utf8(p.id).c_str());
        action->SetAttribute("key", unicode_to_utf8(p.key).c_str());
        action->SetAttribute("ctrl", BoolStr(p.ctrl));
        action->SetAttribute("shift", BoolStr(p.shift));
        action->SetAttribute("alt", BoolStr(p.alt));
        // The document tree takes ownership of the element here, so it must not be deleted
        // separately.
        root->LinkEndChild(action);
    }
    SaveXmlFile(path, doc);
}

void CPimolaShortcut::Open(const std::u16string& path) {
    if (!IsFileExists(path) && !IsFolderExists(path)) return;
    TiXmlDocument doc;
    if (!OpenGuardedXml(path, kShortcutFileMaxBytes, doc, nullptr)) return;
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string_view(root->Value()) != "Shortcut") return;
    // The clearing waits until the root element has been accepted; earlier, a rejected file would
    // cost the user every binding.
    ClearKey();
    for (const TiXmlElement* e = root->FirstChildElement("Action"); e; e = e->NextSiblingElement("Action")) {
        // When an id appears twice in the file, the later Action wins.
        Overwrite(CShortcutPattern(ShortcutAttribute(e, "id"), ShortcutFlag(e, "ctrl"), ShortcutFlag(e, "shift"),
                                   ShortcutFlag(e, "alt"), ShortcutAttribute(e, "key")));
    }
}

}  // namespace vuvo
