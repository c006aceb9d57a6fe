// The web benchmark floor's picture: the lines of the slider figure's steps, drawn the way
// the program draws them (its own line drawing, into a picture of the same size, density and
// byte order), for web/bench/floor.js. Built beside the page's core, never part of the site.
//
// fl_prepare makes a form at the page's pixel density and moves its slider one step at a
// time to the plan's start, as the benchmark moves the page's; the floor's picture is then
// the form's, pixel for pixel, and each step of one cycle (up from `low` to `high` and back)
// keeps the scene that the step draws. fl_step draws a step's lines into the floor's picture.
#include <emscripten/emscripten.h>

#include <memory>
#include <string_view>
#include <vector>

#include "form/form1.h"
#include "view/scene.h"

namespace {

using tarvelo::Colour;
using tarvelo::LineSurface;
using tarvelo::PixelBuffer;
using tarvelo::form::Form1;
using tarvelo::form::Id;

struct PlanLine {
  float x1, y1, x2, y2;
  Colour colour;
};

// Keeps the lines drawn onto it.
class Recorder : public LineSurface {
 public:
  std::vector<PlanLine> lines;
  void Line(float x1, float y1, float x2, float y2, Colour colour) override {
    lines.push_back({x1, y1, x2, y2, colour});
  }
  void Clear() override { lines.clear(); }
};

std::unique_ptr<PixelBuffer> picture;
std::vector<std::vector<PlanLine>> steps;

int Find(const Form1& form, std::string_view name) {
  for (int id = 0; id < tarvelo::form::kControlCount; ++id) {
    if (form[static_cast<Id>(id)].name == name) return id;
  }
  return -1;
}

}  // namespace

extern "C" {

// Returns the number of steps of the cycle, or -1 if there is no such slider.
EMSCRIPTEN_KEEPALIVE int fl_prepare(double devicePixelRatio, int low, int high) {
  Form1 form(devicePixelRatio);
  const int bar = Find(form, "ABC_HSB(1)");
  if (bar < 0) return -1;
  const Id id = static_cast<Id>(bar);
  while (form[id].value != low)
    form.UserScrolls(id, form[id].value + (form[id].value < low ? 1 : -1));
  picture = std::make_unique<PixelBuffer>(form.Picture());
  picture->TakeDirty();
  steps.clear();
  for (int k = 0; k < 2 * (high - low); ++k) {
    form.UserScrolls(id, form[id].value + (k < high - low ? 1 : -1));
    Recorder scene;
    DrawScene(scene, tarvelo::Projection::Standard(), form.LastCrossPoints(), form.Scale(),
              form.LineColour());
    steps.push_back(std::move(scene.lines));
  }
  return static_cast<int>(steps.size());
}

EMSCRIPTEN_KEEPALIVE int fl_width() {
  return picture->Width();
}
EMSCRIPTEN_KEEPALIVE int fl_height() {
  return picture->Height();
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* fl_pixels() {
  return picture->Data();
}

// Draws step k's lines; the floor copies the rectangles that the page copied for that step.
EMSCRIPTEN_KEEPALIVE void fl_step(int k) {
  for (const PlanLine& line : steps[static_cast<std::size_t>(k)]) {
    picture->Line(line.x1, line.y1, line.x2, line.y2, line.colour);
  }
  picture->TakeDirty();
}

}  // extern "C"
