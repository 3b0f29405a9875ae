// The functions the web page calls: the category table, a picture click's problems, and a
// count-button press laid out, checked and handed back as its outcome and its recorded run (or
// as the run's trace, for the comparison with the native build). Each returns a text the caller
// frees with dotdrill_free.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "control/category_table.h"
#include "control/print_run.h"
#include "control/request_chain.h"
#include "platform/sheet_check.h"
#include "sheets/sheet_layouts.h"
#include "store/random_source.h"
#include "web/compact_canvas.h"
#include "web/web_request.h"
#include "wording/window_messages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define DOTDRILL_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define DOTDRILL_EXPORT extern "C"
#endif

namespace dotdrill::web {
namespace {

// A copy the caller owns, or null when there is no memory for it.
char* Handed(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

std::string_view RefusalName(RunRefusal refusal) {
  switch (refusal) {
    case RunRefusal::None: return "none";
    case RunRefusal::NoProblems: return "no-problems";
    case RunRefusal::NothingRouted: return "nothing-routed";
    case RunRefusal::NeedsPortrait: return "needs-portrait";
    case RunRefusal::PageTooSmall: return "page-too-small";
    case RunRefusal::Unsound: return "unsound";
    case RunRefusal::NoRoomForWorking: return "no-room-for-working";
  }
  return "none";
}

std::string ErrorJson(std::string_view why) {
  std::string out = "{\"ok\":false,\"error\":";
  AppendJsonString(out, why);
  return out + "}";
}

// One press of the request's count button on a fresh context seeded with its seed.
struct Press {
  std::unique_ptr<RandomSource> random;
  std::unique_ptr<DrillContext> ctx;
  LaidOutRun run;
};

Press LayOut(const WebRequest& w, std::ostream* trace) {
  Press press;
  press.random = std::make_unique<RandomSource>(w.seed);
  press.ctx = std::make_unique<DrillContext>(*press.random);
  press.ctx->request = w.request;
  press.run = LayOutRun(*press.ctx, *w.category, w.count, BuiltSheetLayouts(), w.page, trace);
  return press;
}

std::string CategoriesJson() {
  std::string out = "[";
  bool first = true;
  for (const Category& c : Categories()) {
    out += first ? "{" : ",{";
    first = false;
    out += "\"number\":" + std::to_string(c.number) + ",\"row\":";
    AppendJsonString(out, RowName(c.row));
    out += ",\"heading\":";
    AppendJsonString(out, RowHeading(c.row));
    out += ",\"shows\":";
    AppendJsonString(out, c.shows);
    out += ",\"label\":";
    AppendJsonString(out, CategoryShows(c));
    out += ",\"family\":" + std::to_string(FamilyNumber(FamilyOf(c)));
    out += std::string(",\"navy\":") + (c.navy ? "true" : "false") + ",\"buttons\":[";
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      const CountButton& b = c.buttons[i];
      out += (i ? ",{" : "{");
      out += "\"count\":" + std::to_string(b.count) + ",\"number\":" + std::to_string(b.number);
      out += std::string(",\"collectionOnly\":") + (OnlyWithCollection(c, b) ? "true" : "false") + "}";
    }
    out += "]}";
  }
  out += "]";
  return out;
}

std::string PicturesJson() {
  std::string out = "[";
  for (int p = 0; p < kPictureCount; ++p) {
    if (p) out += ',';
    AppendJsonString(out, p == 0 ? std::string_view() : PictureName(static_cast<Picture>(p)));
  }
  return out + "]";
}

std::string RunJson(const char* text) {
  const ReadRequest read = ParseRequest(text ? text : "");
  if (!read.request) return ErrorJson(read.error);
  const WebRequest& w = *read.request;
  Press press = LayOut(w, nullptr);
  const RunOutcome& outcome = press.run.outcome;
  std::string out = "{\"ok\":true,\"seed\":\"" + std::to_string(w.seed) + "\"";
  out += ",\"category\":" + std::to_string(w.category->number) + ",\"count\":" + std::to_string(w.count);
  out += ",\"page\":{\"width\":" + std::to_string(w.page.width) + ",\"height\":" + std::to_string(w.page.height) + "}";
  out += ",\"margin\":" + std::to_string(w.margin);
  out += ",\"dpi\":" + std::to_string(kWebDpi);
  out += ",\"accepted\":" + std::string(press.run.Accepted() ? "true" : "false");
  out += ",\"refusal\":\"" + std::string(RefusalName(outcome.refusal)) + "\"";
  out += ",\"documents\":" + std::to_string(outcome.documents);
  out += ",\"faults\":[";
  for (std::size_t i = 0; i < outcome.faults.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, DescribeSheetFault(outcome.faults[i]));
  }
  out += "]";
  // The window's words for a run that prints nothing: a refusal, or no sheets.
  std::optional<Message> message = RefusalMessage(*w.category, outcome, w.page);
  if (!message && outcome.documents == 0) message = NoSheetsMessage();
  if (message) {
    out += ",\"message\":{\"warning\":" + std::string(message->level == MessageLevel::Warning ? "true" : "false");
    out += ",\"text\":";
    AppendJsonString(out, message->text);
    out += ",\"detail\":";
    AppendJsonString(out, message->detail);
    out += "}";
  }
  out += ",\"docs\":";
  if (press.run.Accepted()) {
    CompactCanvas compact(w.page.width, w.page.height);
    PlayRun(press.run, compact);
    compact.WriteJson(out);
  } else {
    out += "[]";
  }
  return out + "}";
}

// "outcome <refusal> <documents>", the first fault found ("fault document 0: overlap: ...") when
// there is one, then the run's trace, one line each.
std::string TraceText(const char* text) {
  const ReadRequest read = ParseRequest(text ? text : "");
  if (!read.request) return "error " + read.error + "\n";
  std::ostringstream trace;
  Press press = LayOut(*read.request, &trace);
  const RunOutcome& outcome = press.run.outcome;
  std::string head = "outcome " + std::string(RefusalName(outcome.refusal)) + " " + std::to_string(outcome.documents) + "\n";
  if (!outcome.faults.empty()) head += "fault " + DescribeSheetFault(outcome.faults.front()) + "\n";
  return head + trace.str();
}

// A picture click: the category's generator alone, on a fresh context seeded with the request's
// seed; {"ok":true,"problems":N,"status":"..."} with the window's status line.
std::string ProblemsJson(const char* text) {
  const ReadRequest read = ParseRequest(text ? text : "");
  if (!read.request) return ErrorJson(read.error);
  const WebRequest& w = *read.request;
  auto random = std::make_unique<RandomSource>(w.seed);
  auto ctx = std::make_unique<DrillContext>(*random);
  ctx->request = w.request;
  CategoryClick(*ctx, *w.category);
  std::string out = "{\"ok\":true,\"problems\":" + std::to_string(ctx->store.count) + ",\"status\":";
  AppendJsonString(out, ProblemsMadeText(*w.category, ctx->store.count));
  return out + "}";
}

// Runs `make`, turning a failure to allocate or any other exception into an error the page shows.
template <typename Make>
char* Guarded(Make make) {
  try {
    return Handed(make());
  } catch (const std::bad_alloc&) {
    return Handed(ErrorJson("no memory"));
  } catch (const std::exception& e) {
    return Handed(ErrorJson(e.what()));
  }
}

}  // namespace
}  // namespace dotdrill::web

using namespace dotdrill::web;

// {"categories":[...],"pictures":[...],"start":"..."}: the categories in the window's order, each
// picture's name by its number, and the window's first status line.
DOTDRILL_EXPORT char* dotdrill_categories() {
  return Guarded([] {
    std::string out = "{\"categories\":" + CategoriesJson() + ",\"pictures\":" + PicturesJson() + ",\"start\":";
    AppendJsonString(out, dotdrill::StartText());
    return out + "}";
  });
}

DOTDRILL_EXPORT char* dotdrill_run(const char* request) { return Guarded([&] { return RunJson(request); }); }

DOTDRILL_EXPORT char* dotdrill_problems(const char* request) { return Guarded([&] { return ProblemsJson(request); }); }

DOTDRILL_EXPORT char* dotdrill_trace(const char* request) { return Guarded([&] { return TraceText(request); }); }

DOTDRILL_EXPORT void dotdrill_free(char* text) { std::free(text); }
