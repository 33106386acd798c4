// Test helpers: documents whose stack is spelled out as (type, id, parent id) from the bottom up, built
// without any of the engine's own placement rules, so that damaged stacks can be made as easily as sound
// ones; and the language set for a test's life.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/text/string_helpers.h"
#include "engine/document/engine.h"
#include "engine/text/engine_strings.h"

namespace vuvo::test {

struct TLayerSpec {
    int32_t type;
    int id;
    int parent;
};

inline constexpr int kDocSide = 64;

inline void BuildStack(CDidudEngine& doc, std::initializer_list<TLayerSpec> specs) {
    doc.Initialize(kDocSide, kDocSide);
    for (const TLayerSpec& s : specs) {
        CDidudLayer* layer = doc.layers.add();
        layer->engine = &doc;
        layer->Initialize(kDocSide, kDocSide);
        layer->type = s.type;
        if (s.type == kLayerFolder) layer->mode = kModeThrough;
        layer->id = s.id;
        layer->parentId = s.parent;
        layer->name = u"L" + IntToStringN(s.id);
    }
}

// The ids of the stack, bottom first.
inline std::vector<int> Ids(const CDidudEngine& doc) {
    std::vector<int> ids;
    for (int i = 0; i < doc.layers.count; ++i) ids.push_back(doc.layers.items[i]->id);
    return ids;
}

inline std::vector<int> Parents(const CDidudEngine& doc) {
    std::vector<int> parents;
    for (int i = 0; i < doc.layers.count; ++i) parents.push_back(doc.layers.items[i]->parentId);
    return parents;
}

class ScopedLanguage {
public:
    explicit ScopedLanguage(int language) : previous_(SLocale()) { SetSLocale(language); }
    ~ScopedLanguage() { SetSLocale(previous_); }

private:
    int previous_;
};

}  // namespace vuvo::test
