// CBrushScriptHost: the Lua 5.1 state of one brush engine's script brush, and the values the script's bs_
// functions read and the primitives they paint with. CBrushScript: the settings every script sees (the script
// folder, the language code) and the filling of a brush record from a script's declarations.
//
// A brush script comes from outside (users download and share them), so it runs in a sandbox: only the
// base library without the loaders and environment functions, math, string without dump, and table; text
// chunks only; a memory limit in the allocator; and a script name that is a bare file name inside the
// script folder. math.random and math.randomseed use the program's generator, so one seed gives one stroke.
//
// Time is bounded three ways: an instruction budget per entry call and one per stroke (a load and its
// calls), both counted by a count hook that also checks a wall-clock deadline for the stroke. The hook
// never runs while a C function works, so the C functions charge their work to the same budgets: the
// pattern functions count their matcher's steps, string.rep and table.sort charge by size, every byte the
// state allocates costs a little, and the bs_ geometry calls charge by vertices. A script stopped by any of
// them ends its stroke: the layer and stroke buffer go back to how they were before the stroke.
//
// Each bs_ function finds its host through an upvalue of its closure, so it always acts on the engine whose
// state runs it: a preview or a script check on another engine cannot take a live stroke's target away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brush/didud_brush.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/vector2.h"

struct lua_State;

namespace vuvo {

// Bounds of one script state.
struct TScriptLimits {
    int64_t instructions = 20'000'000;         // per entry call (top level, main, last, a query); ~0.1 s
    // Per stroke (the load and every call until the next load): at most this much in a burst, and each
    // stamp gives back an allowance, so that a long stroke of a sound script never runs out while one
    // whose every call spends much of its own budget stops within a few stamps.
    int64_t strokeInstructions = 100'000'000;
    int64_t strokeMs = 1000;                   // time spent in the script, wall clock
    int64_t stampInstructions = 1'000'000;     // given back at every stamp
    int64_t stampMs = 5;
    size_t memory = 32u << 20;          // bytes the state may hold
    size_t fileBytes = 1u << 20;        // largest script file read
};

class CBrushScriptHost {
public:
    explicit CBrushScriptHost(CDidudBrush& engine);
    ~CBrushScriptHost();
    CBrushScriptHost(const CBrushScriptHost&) = delete;
    CBrushScriptHost& operator=(const CBrushScriptHost&) = delete;

    // Process-wide defaults for new states (tests and the fuzz target shrink them).
    static TScriptLimits& DefaultLimits();
    // Strokes begun with a script brush since start (bs_count).
    static int StrokeCount();

    // Loads the script of the stroke's brush afresh (the state of a previous load is closed first).
    bool InitLua(CBrushStroke* stroke);
    // Loads script text directly (tests, the fuzz target, the built-in scripts): the same sandbox.
    bool InitLuaText(const std::string& text, const CBrushInfo* brush);
    // When set, every load runs this text instead of the brush's file (the fuzz target, the benchmark).
    void SetSourceText(std::string text) {
        sourceText_ = std::move(text);
        useSourceText_ = true;
    }
    void FreeLua();

    bool CheckProgram(CBrushStroke* stroke);
    bool GetProgramParam(CBrushStroke* stroke, int index, std::u16string& label, int* minimum, int* maximum,
                         int* defaultValue);
    bool GetProgramMark(CBrushStroke* stroke, bool* useBase);
    bool GetProgramDefault(CBrushStroke* stroke, double* size, double* ratio);

    // The stamp drawer of type 11.
    void DrawProgram(CDidudBrushParam& param, int index, double distance, double t, bool& drawn);
    // The end of a stroke: the script's last, then (mode 1) the stroke buffer composed once more.
    void LastProgram(CBrushStroke* stroke, const CDidudBrushUpdateInfo& info, double x, double y, double pressure);

    void SetProgCanvas(int width, int height, int dpi, double angle);
    // The base point in canvas pixels; (-1, -1) for none.
    void SetBase(double x, double y) {
        baseX = x;
        baseY = y;
    }
    // True while a brush preview draws with this engine (bs_preview).
    void SetPreview(bool on) { preview = on; }
    bool Preview() const { return preview; }

    bool Loaded() const { return loaded_; }
    const std::string& Error() const { return error_; }
    // True once a run was stopped for running too long: the stroke draws nothing more, and what it drew
    // before is taken back.
    bool Stopped() const { return stopped_; }
    static const char* StopText();
    // Charges cost instruction-equivalents of work done in C; false once a budget or the deadline is
    // spent, and the script then stops at its next instruction.
    bool Charge(int64_t cost);
    // Whether a budget or the deadline is spent.
    bool Exhausted() const { return budget < 0 || strokeBudget < 0 || timedOut; }
    // Called by the count hook.
    void CountHook();
    void CheckDeadline();
    lua_State* State() const { return lua_; }
    // Chunks run so far by this host (a failed load is not retried within its stroke).
    int LoadCount() const { return loads_; }
    CDidudBrush& Engine() { return engine_; }
    int Mode() const { return engine_.scriptMode_; }

    // ---- Engine primitives (layer coordinates) ----
    void ProgPolygon(std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t a);
    void ProgPolygons(std::vector<std::vector<CVector2<double>>>& contours, TBpp32 colour, uint8_t a);
    void ProgRect(int x, int y, int w, int h, TBpp32 colour, uint8_t a);
    void ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t a, bool solid, double hardness);
    void ProgPixelSet(int x, int y, int r, int g, int b, int a);
    TBpp32 ProgPixelGet(int x, int y) const;
    int ProgPixelGetAlpha(int x, int y) const;
    void AddLuaRect(const NRECT& rect);

    // The bound images of the engine's layer kind (null when not bound).
    CImageTile32* Layer32() const { return engine_.bpp_ == 32 ? engine_.t32_.layer : nullptr; }
    CImageTile8* Layer8() const { return engine_.bpp_ == 8 ? engine_.t8_.layer : nullptr; }
    CImageTile1* Layer1() const { return engine_.bpp_ == 1 ? engine_.t1_.layer : nullptr; }
    CImageTile8* Mask() const {
        return engine_.bpp_ == 32 ? engine_.t32_.mask : engine_.bpp_ == 8 ? engine_.t8_.mask : engine_.t1_.mask;
    }
    CImageTile8* StrokeBuffer() const {
        return engine_.bpp_ == 32 ? engine_.t32_.strokeA : engine_.bpp_ == 8 ? engine_.t8_.strokeA : nullptr;
    }
    bool ProtectAlpha() const { return engine_.protectAlpha_; }

    // Per-stamp values the bs_ functions report (see DrawProgram).
    bool antialias = true;
    NRECT stampRect;
    double dirX = 0.0, dirY = 0.0, normalX = 0.0, normalY = 0.0;
    std::vector<CVector2<double>> polygon;
    CBezierPath bezier;
    TBpp32 foreColor = MakeBpp32(255, 0, 0, 0);
    TBpp32 backColor = MakeBpp32(255, 255, 255, 255);
    int canvasWidth = 1, canvasHeight = 1, canvasDpi = 600;
    double canvasAngle = 0.0;
    double width = 1.0, widthMax = 1.0, widthMin = 0.5, opacity = 1.0;
    int params[CBrushProperty::kMax] = {};
    double baseX = -1.0, baseY = -1.0;
    int offsetX = 0, offsetY = 0;
    bool preview = false;

    // Allocator bookkeeping (the allocator is a plain function).
    size_t memoryUsed = 0;
    size_t memoryLimit = 0;
    int64_t budget = 0;
    int64_t strokeBudget = 0;
    int64_t deadlineNs = 0;
    bool timedOut = false;

private:
    bool OpenState();
    bool RunText(const std::string& text);
    // Calls the global function `name` with the arguments already pushed below it; false on an error (the
    // message goes to error_ when keepError).
    bool Call(const char* name, int args, int results, bool keepError);
    bool PushFunction(const char* name);
    // A new stroke's budgets and deadline.
    void StartBudgets();
    // After a stop: the layer from its copy before the stroke and the stroke buffer cleared where the
    // script painted, or where the stroke reported changes.
    void TakeBackStroke(CBrushStroke* stroke);
    void RebuildWork();
    void EmptyWork32();
    void EmptyWork8();
    void EmptyWork1();

    CDidudBrush& engine_;
    lua_State* lua_ = nullptr;
    bool loaded_ = false;
    bool stopped_ = false;
    int loads_ = 0;
    bool useSourceText_ = false;
    std::string sourceText_;
    std::string error_;
    uint64_t triedSerial_ = UINT64_MAX;  // the engine's stroke whose load was tried
    TScriptLimits limits_;
    int64_t scriptNs_ = 0;     // time spent in the script this stroke, before the running call
    int64_t callStartNs_ = 0;  // when the running call began
    int64_t chargedSinceClock_ = 0;
    CImageTile32 work32_;
    CImageTile8 work8_;
    CImageTile1 work1_;
};

class CBrushScript {
public:
    // The script folder (ends with '/'); script names are bare file names inside it.
    static void SetRoot(const std::u16string& folder);
    static const std::u16string& GetRoot();
    static void SetLang(const std::string& code);
    static const std::string& GetLang();
    // Registers the sixty bs_ functions, each with its host as upvalue.
    static void Register(lua_State* L, CBrushScriptHost* host);
    // Fills a script brush from its script's declarations; the load error text ("" when it loads or the
    // brush is no script brush).
    static std::string SetParam(CBrushInfo* brush, bool setDefaults);
    // The script path for a brush's file name, or "" with a reason when the name is not a bare file name.
    static std::u16string ResolvePath(const std::u16string& name, std::string* why);
};

// Replaces string.find, match, gmatch and gsub of a state with matchers that charge their steps to the
// state's host (the allocator's user data).
void OpenCountedPatterns(lua_State* L);

// The built-in scripts carried by the program (file name and UTF-8 text).
struct TBuiltinScript {
    const char* file;
    const char* text;
};
const std::vector<TBuiltinScript>& BuiltinBrushScripts();

}  // namespace vuvo
