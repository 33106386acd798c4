// Refilling a report list view by code through the toolkit, offscreen: the shortcut editor empties its
// two-column list and adds a row for each command of the category clicked, then the window repaints.
//
// Refill/139: 139 rows (every command of the main window) of a caption and one sub-item into a 325 x 256
// list, then the repaint. Goal: under 5 ms.
// Gate: the list holds the rows and texts of the last refill, and its columns kept their widths.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/listview.h"
#include "toolkit/qt/control_impl.h"

namespace vuvo {
namespace {

struct ListWindow {
    ListWindow() {
        form.SetClientWidth(585);
        form.SetClientHeight(272);
        view = new TListView(&form);
        view->SetParent(&form);
        view->SetBounds(143, 8, 325, 256);
        view->Columns()->Add()->SetCaption(u"Action");
        view->Columns()->Add()->SetCaption(u"Shortcut");
        view->Columns()->Items(0)->SetWidth(195);
        view->Columns()->Items(1)->SetWidth(130);
        form.Show();
        QCoreApplication::processEvents();
    }

    TForm form{nullptr};
    TListView* view = nullptr;
};

std::unique_ptr<ListWindow> gListWindow;

// The rows of one refill: command names and their bindings, some unbound; the round makes each refill's
// texts differ from the last.
std::vector<std::pair<UnicodeString, UnicodeString>> RefillRows(int rows, int round) {
    std::vector<std::pair<UnicodeString, UnicodeString>> out;
    for (int i = 0; i < rows; ++i) {
        const std::string name = "Command " + std::to_string(i) + " of set " + std::to_string(round % 10);
        const std::string key = i % 3 == 2 ? "" : "Ctrl+Shift+" + std::string(1, char('A' + (i + round) % 26));
        out.emplace_back(UnicodeString(name.begin(), name.end()), UnicodeString(key.begin(), key.end()));
    }
    return out;
}

void Refill(TListView& view, const std::vector<std::pair<UnicodeString, UnicodeString>>& rows) {
    view.Items()->Clear();
    for (const auto& [caption, key] : rows) {
        TListItem* item = view.Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add(key);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool Holds(TListView& view, const std::vector<std::pair<UnicodeString, UnicodeString>>& rows) {
    const auto* tree = static_cast<QTreeWidget*>(WidgetOf(view));
    if (tree->topLevelItemCount() != static_cast<int>(rows.size())) return false;
    if (view.Items()->Count() != static_cast<int>(rows.size())) return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(static_cast<int>(i));
        if (row->text(0) != ToQString(rows[i].first) || row->text(1) != ToQString(rows[i].second)) return false;
    }
    return tree->columnWidth(0) == 195 && tree->columnWidth(1) == 130;
}

void BM_Refill(benchmark::State& state) {
    if (!gListWindow) gListWindow = std::make_unique<ListWindow>();
    TListView& view = *gListWindow->view;
    const int count = static_cast<int>(state.range(0));
    // Two sets of texts, made before the timing, taken in turns.
    const auto even = RefillRows(count, 0), odd = RefillRows(count, 1);
    int round = 0;
    for (auto _ : state) Refill(view, (round++ & 1) ? odd : even);
    if (!Holds(view, (round - 1) & 1 ? odd : even)) state.SkipWithError("the list does not hold the last refill");
}
BENCHMARK(BM_Refill)->Name("Refill")->Arg(139)->Unit(benchmark::kMillisecond);

}  // namespace

void ResetListWindow() { gListWindow.reset(); }

}  // namespace vuvo

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vuvo::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes before the application it lives in.
    vuvo::ResetListWindow();
    return 0;
}
