// The example program a new user copies, run whole on the headless host from its own input file:
// it sorts, every bar ends green in ascending order, and the final picture is the reference one
// (which the installed build's screen test compares against too).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "examples/bubblesort/bars_animator.h"
#include "examples/bubblesort/bubble_sort.h"
#include "framework/core/anim_object.h"
#include "framework/graphics/colors.h"
#include "framework/objects/rectangle.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
#include "framework/shell/run_control.h"
#include "framework/shell/startup.h"
#include "tests/support/example_file.h"
#include "tests/support/reference_image.h"
#include "tests/support/shown_picture.h"

namespace {

// Checks the view when the driver starts waiting, then ends the run.
class CheckedBars : public BarsAnimator {
 public:
  int HandleAlgoEvt() override {
    if (Is(WAIT)) Finish();
    return BarsAnimator::HandleAlgoEvt();
  }

 private:
  [[noreturn]] void Finish() {
    int failures = 0;
    std::vector<std::pair<double, double>> bars;  // (left, height) of every bar
    for (ViewEntry* e = view.drawingFirst; e != nullptr; e = e->next) {
      if (e->object->GetKind() != KIND_RECTANGLE) continue;
      const auto* bar = static_cast<const RectangleImpl*>(e->object->GetImpl());
      if (bar->color != load_color("forest green")) ++failures;
      bars.emplace_back(bar->x, bar->ySize);
    }
    std::sort(bars.begin(), bars.end());
    for (std::size_t i = 1; i < bars.size(); ++i) failures += bars[i].second < bars[i - 1].second;
    if (bars.size() != 6) ++failures;
    if (!matches_reference(shown_picture(view), "tests/examples/bubblesort_final.png")) ++failures;
    if (failures == 0) std::fprintf(stderr, "SORTED OK\n");
    std::fflush(stderr);
    std::exit(failures == 0 ? 0 : 1);
  }
};

[[noreturn]] void run_example() {
  static std::string input;
  input = example_file::read_example("bubblesort/numbers.txt");
  console_set_input_text(input.c_str());
  run_startup(0, nullptr);
  std::abort();  // program_main does not return
}

}  // namespace

int program_main(int, char**) {
  control_resume();
  static CheckedBars animator;
  run_bubble_sort(animator);
}

namespace {

TEST(BubblesortExampleDeathTest, SortsItsNumbersIntoTheReferencePicture) {
  EXPECT_EXIT(run_example(), testing::ExitedWithCode(0), testing::HasSubstr("SORTED OK"));
}

}  // namespace
