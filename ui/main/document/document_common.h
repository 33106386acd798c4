// What the document-wide commands share (they find their document and dialogs through windows.h): the
// refresh that follows a change of the whole document, the enlargement question and the parsing of the
// numbers typed into their dialogs.
#pragma once

#include <optional>
#include <string>

#include "ui/main/windows.h"

namespace vuvo {

class CDidudEngine;
class TMDIChild;

// The refresh after a change of the whole document: the view centred first when asked, then the document
// window, the edited mark, the navigator, the layer window's controls and list, and the object window.
void AfterEditXXX(TMDIChild* child, bool center);
// The tool windows one at a time; a window not built is passed over.
void DocumentRefreshNaviResize();
void DocumentRefreshLayerResize();
void DocumentRefreshLayerControl();
void DocumentRefreshObjectResize();
void DocumentRefreshUndoControl();

// The question before a document grows: the message, "\n\n", the size and the unit; true on OK.
bool AskLargeChange(const std::u16string& message, int width, int height, const std::u16string& separator,
                    const std::u16string& unit);

// A whole text as a number (spaces around it allowed); nothing for anything else.
std::optional<int> DocumentInteger(const std::u16string& text);
std::optional<double> DocumentNumber(const std::u16string& text);
// Halves away from zero, limited to the int range.
int DocumentRound(double value);

// Texts of the document commands that no designed table holds.
enum : int {
    kDocumentDpiNotNumber = 0,  // the resolution typed is not a number
};
std::u16string DocumentStr(int index);

}  // namespace vuvo
