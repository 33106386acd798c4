// CPimolaShortcut: the key bindings of the main window's commands, one CShortcutPattern per command, built
// with the default bindings. Plain data: it knows no actions; lookups are linear scans by id or binding.
// "shortcut.xml" keeps the user's bindings between runs (Save and Open).
#pragma once

#include <string>
#include <vector>

namespace vuvo {

struct CShortcutPattern {
    CShortcutPattern() = default;
    explicit CShortcutPattern(const std::u16string& commandId) : id(commandId), name(commandId) {}
    CShortcutPattern(const std::u16string& commandId, bool c, bool s, bool a, const std::u16string& k)
        : id(commandId), name(commandId), ctrl(c), shift(s), alt(a), key(k) {}

    // "Ctrl+", "Shift+", "Alt+" for the flags set, then the key.
    std::u16string Text() const;

    std::u16string id;
    std::u16string category;
    std::u16string name;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::u16string key;  // empty: unbound
};

class CPimolaShortcut {
public:
    CPimolaShortcut();

    void PrepareList();
    void SetDefault();
    void ClearKey();
    void Add(const CShortcutPattern& pattern) { patterns.push_back(pattern); }
    void Overwrite(const CShortcutPattern& pattern);
    void Translate(const std::u16string& id, const std::u16string& name, const std::u16string& category);
    void Delete(const CShortcutPattern& pattern);
    static void AddString(std::u16string& text, const std::u16string& part);
    // The binding as "Ctrl+Shift+N"; empty for an unknown id or an unbound command.
    std::u16string GetShortcut(const std::u16string& id) const;
    void GetCategory(std::vector<CShortcutPattern>& list, const std::u16string& prefix) const;
    bool IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& clash) const;
    static const char* BoolStr(bool flag) { return flag ? "true" : "false"; }

    // Writes every bound command; a file that cannot be written is left alone.
    void Save(const std::u16string& path) const;
    // Replaces every binding with the file's when it exists and parses with the root "Shortcut"; else the
    // table stays as it was.
    void Open(const std::u16string& path);

    std::vector<CShortcutPattern> patterns;
    std::vector<CShortcutPattern> backup;
};

}  // namespace vuvo
