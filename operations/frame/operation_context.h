// What an operation is handed: the links of the document's input dispatcher. The dispatcher (input/) sits
// above the operations and passes itself as this context; tests and menu code fill one directly.
#pragma once

namespace vuvo {

class CDidudEngine;
class CDidudUndo;
class CDidudControl;
class CDidudTool;
class ViewServices;

struct COperationContext {
    CDidudEngine* engine = nullptr;    // the document
    ViewServices* view = nullptr;      // its redraw marks; null for the document's own (OperationViews)
    CDidudUndo* undo = nullptr;        // the document's history
    CDidudControl* control = nullptr;  // colours and tool options
    CDidudTool* tool = nullptr;        // the current tool
    bool dragging = false;             // a mouse button is held on the canvas
    double viewAngle = 0.0;            // the view's rotation in radians: drags on a turned view turn shapes
};

}  // namespace vuvo
