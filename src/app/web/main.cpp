/*
 * Starts the browser game and exports the C functions through which the page drives it. They share
 * one WebApp with the frame callback and use the pointer without a test, so main must have created
 * it before the page calls them. Text replies share one buffer, so a reply has to be copied before
 * the next text is asked for.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/web/WebApp.h"

namespace {

curbside::WebApp* app = nullptr;

// The browser's clock counts milliseconds and WebApp::Frame takes seconds: 2500 becomes 2.5.
void Frame(void*) { app->Frame(emscripten_get_now() / 1000.0); }

std::string reply;  // the last text handed to the page; valid until the next call

}  // namespace

// The page hook's entry points (page-hook.js wraps them as window.curbside).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* curbside_dump_state() { return (reply = app->DumpState()).c_str(); }
EMSCRIPTEN_KEEPALIVE const char* curbside_run_script(const char* text) { return (reply = app->RunScript(text)).c_str(); }
EMSCRIPTEN_KEEPALIVE int curbside_script_running() { return app->ScriptRunning() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void curbside_start_bot() { app->StartBot(); }
EMSCRIPTEN_KEEPALIVE int curbside_bot_running() { return app->BotRunning() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* curbside_button_point(const char* operation) {
  return (reply = app->ButtonPoint(operation)).c_str();
}
EMSCRIPTEN_KEEPALIVE const char* curbside_cell_point(int x, int y) { return (reply = app->CellPoint(x, y)).c_str(); }
EMSCRIPTEN_KEEPALIVE const char* curbside_pickable_points() { return (reply = app->PickablePoints()).c_str(); }
EMSCRIPTEN_KEEPALIVE int curbside_board_quiet() { return app->BoardQuiet() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* curbside_take_frame_stats() { return (reply = app->TakeFrameStats()).c_str(); }
EMSCRIPTEN_KEEPALIVE const char* curbside_screen() { return (reply = app->ScreenState()).c_str(); }
EMSCRIPTEN_KEEPALIVE double curbside_frames_run() { return static_cast<double>(app->FramesRun()); }
}

int main() {
  // The game lives as long as the page.
  app = new curbside::WebApp();
  if (!app->Start()) {
    EM_ASM({ Module.curbsideFailed(); });
    return 1;
  }
  EM_ASM({ Module.curbsideStarted(); });
  // A rate of 0 lets the browser's animation frames set the pace. With false the call returns, so
  // main ends while the loop goes on using the app on the heap.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}
