// Which items of the object window's menus are enabled, from the active document alone, so that each rule
// is a row of a table in the tests and the window only applies the answer.
#pragma once

#include <cstdint>

namespace vuvo {

class CDidudEngine;

// One flag per item that the Object menu's rules decide.
struct TObjectMenuState {
    bool add = false;
    bool addComic = false;
    bool duplicate = false;
    bool transform = false;
    // The six transform commands; with no current object they keep what they had (their parent decides
    // whether they can be reached).
    bool move = false;
    bool center = false;
    bool mirror = false;
    bool upside = false;
    bool stretch = false;
    bool stretchFixed = false;
    bool convert = false;
    bool convertPolygon = false;
    bool convertFrame = false;
    bool convertFrameRect = false;
    bool convertImage = false;
    bool import = false;
    bool exportFile = false;
    bool property = false;
    bool remove = false;

    friend bool operator==(const TObjectMenuState&, const TObjectMenuState&) = default;
};

// The Object menu as it drops down over doc (null: no document), from the state it had before.
TObjectMenuState ObjectMenuRules(const CDidudEngine* doc, const TObjectMenuState& before);

// Both Select menu items: a vector layer whose objects are not all selected.
bool ObjectSelectRule(const CDidudEngine* doc);

// The number of selected objects of the active vector layer (0 for any other layer).
int ObjectSelectedCount(const CDidudEngine* doc);

}  // namespace vuvo
