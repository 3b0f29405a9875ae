#include "platform/qt/qt_canvas.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <chrono>
#include <limits>
#include <map>
#include <utility>

#include "platform/sheet_recorder.h"
#include "platform/qt/canvas_target.h"
#include "platform/qt/canvas_text.h"
#include "platform/qt/qt_canvas_pool.h"

namespace dotdrill::qt {
namespace {

// The one place where the canvas's plain values become Qt's.
QRect ToQRect(const Rect& r) {
  return QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top));
}
QPoint ToQPoint(std::int32_t x, std::int32_t y) { return QPoint(x, y); }
QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// A rectangle worth painting: right of its left edge and below its top, and not wider or taller
// than an int can say (the edges are 32-bit, their difference may not be).
bool Paintable(const Rect& r) {
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  return w > 0 && h > 0 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max();
}

// How long a document painted on the thread pool waits for a thread to take it up; a thread
// that can be started takes it up at once.
constexpr std::chrono::seconds kPoolThreadStart{10};

}  // namespace

struct QtCanvas::State {
  State(std::unique_ptr<StagedFiles> own, std::unique_ptr<CanvasTarget> to, const Artwork& art)
      : artwork(&art), own_staging(std::move(own)), target(std::move(to)) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    try {
      if (painter->isActive()) painter->end();
    } catch (...) {
      // Out of memory on the way out: the painter is left behind, since its destructor would
      // end it again and throw out of a destructor.
      (void)painter.release();
    }
  }

  const Artwork* artwork;
  // The staging of a file output that the printer commits itself; declared before the target,
  // which refers to it, so that it outlives the target.
  std::unique_ptr<StagedFiles> own_staging;
  std::unique_ptr<CanvasTarget> target;
  // Declared after the target, whose device it paints on, so that it goes first.
  std::unique_ptr<QPainter> painter = std::make_unique<QPainter>();
  std::optional<DeviceError> error;
  bool in_document = false;
  bool finished = false;
  int documents = 0;
  // The canvas's settings outlive a document, as the pen and font of one canvas do.
  std::int32_t pen_width = 1;
  std::int32_t font_height = 0;  // 0: the default size
  QPoint position;
  // The picture drawn last and where, while nothing has been drawn since; an opaque picture
  // drawn again into the same rectangle changes no pixel, so the repeat is not drawn (the
  // sheets draw every glyph three times over, and a PDF would carry each placement).
  std::optional<std::pair<Rect, Picture>> last_picture;
  // The ink of the open document (black at its start), and the pictures tinted in inks other
  // than black, each made once.
  QRgb ink = qRgb(0, 0, 0);
  std::map<std::pair<QRgb, int>, QImage> tinted;
  // For a target that paints on the thread pool: the open document's calls, kept until it ends
  // and then played onto the page there (`playing`). `needs_face` says whether they write text
  // in the built-in face, which is registered on this thread before they are played.
  std::optional<SheetRecorder> pending;
  bool recording = false;
  bool playing = false;
  bool needs_face = false;
};

QtCanvas::QtCanvas(std::unique_ptr<State> state) : state_(std::move(state)) {
  // Without every picture and the face a sheet would come out with its digits or its sentence
  // missing: that is refused before the first page, like an output that cannot be set up.
  state_->error = state_->artwork->Error();
  if (!state_->error) state_->error = state_->target->SetupError();
}

QtCanvas::~QtCanvas() {
  // Dropped on the way out of a failure (out of memory, say): ending the output must not throw
  // out of the destructor; what cannot be ended is left to the process's end.
  try {
    if (!state_->finished) state_->target->Abandon(*state_->painter);
  } catch (...) {
  }
}

std::unique_ptr<QtCanvas> QtCanvas::ForPngDirectory(const std::string& directory, std::int32_t width,
                                                    std::int32_t height, std::int32_t dpi,
                                                    StagedFiles* staging, const Artwork& artwork) {
  auto own = staging ? nullptr : std::make_unique<StagedFiles>();
  auto target = MakePngPagesTarget(directory, QSize(width, height), 0, dpi, staging ? *staging : *own);
  return std::unique_ptr<QtCanvas>(new QtCanvas(std::make_unique<State>(std::move(own), std::move(target), artwork)));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPngPages(const std::string& directory, const PageSetup& page,
                                                StagedFiles* staging, const Artwork& artwork) {
  auto own = staging ? nullptr : std::make_unique<StagedFiles>();
  auto target = MakePngPagesTarget(directory, page.PrintableSize(), page.MarginPixels(), page.dpi,
                                   staging ? *staging : *own);
  return std::unique_ptr<QtCanvas>(new QtCanvas(std::make_unique<State>(std::move(own), std::move(target), artwork)));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPrinter(QPrinter& printer, PrinterJobs jobs, const Artwork& artwork) {
  return std::unique_ptr<QtCanvas>(
      new QtCanvas(std::make_unique<State>(nullptr, MakePrinterTarget(printer, jobs), artwork)));
}

void QtCanvas::Fail(const DeviceError& error) {
  if (!state_->error) state_->error = error;
  state_->in_document = false;
  state_->target->Abandon(*state_->painter);
}

bool QtCanvas::Drawing() const { return state_->in_document && !state_->error; }

void QtCanvas::ApplyPen() {
  state_->painter->setPen(QPen(QColor(state_->ink), state_->pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void QtCanvas::PreparePainter() {
  State& s = *state_;
  s.painter->setRenderHint(QPainter::SmoothPixmapTransform);
  s.painter->setRenderHint(QPainter::Antialiasing);
  // Text is written on the canvas's white ground, like a canvas with its default solid brush.
  s.painter->setBackground(Qt::white);
  s.painter->setBackgroundMode(Qt::OpaqueMode);
  ApplyPen();
  ApplyFont();
}

namespace {

// `image` with its dark strokes in `ink`: each pixel goes from white to the ink as its grey
// goes from white to black, so the ground stays white.
QImage Tinted(const QImage& image, QRgb ink) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QImage out(grey.size(), QImage::Format_RGB32);
  if (grey.isNull() || out.isNull()) return {};
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* from = grey.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int v = from[x];
      auto mix = [v](int c) { return (c * (255 - v) + 255 * v) / 255; };
      to[x] = qRgb(mix(qRed(ink)), mix(qGreen(ink)), mix(qBlue(ink)));
    }
  }
  return out;
}

}  // namespace

void QtCanvas::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (Recording()) return state_->pending->SetColor(red, green, blue);
  State& s = *state_;
  // A picture drawn again in another ink is a draw of its own.
  if (s.ink != qRgb(red, green, blue)) s.last_picture.reset();
  s.ink = qRgb(red, green, blue);
  if (!Drawing()) return;
  if (s.ink != qRgb(0, 0, 0)) {
    DeviceError error;
    if (!s.target->UseColour(*s.painter, error)) return Fail(error);
    PreparePainter();
    return;
  }
  ApplyPen();
}

void QtCanvas::ApplyFont() {
  state_->painter->setFont(CanvasTextCell(state_->font_height, state_->painter->device()).font);
}

bool QtCanvas::Recording() const { return state_->recording; }

void QtCanvas::BeginDoc() {
  State& s = *state_;
  if (s.error || s.finished || s.in_document || s.recording) return;
  if (s.target->PaintsOnPoolThread() && !s.playing) {
    if (!s.pending) s.pending.emplace(PageWidth(), PageHeight());
    s.pending->Clear();
    s.pending->BeginDoc();
    s.recording = true;
    s.needs_face = s.font_height > 0;
    return;
  }
  DeviceError error;
  if (!s.target->Begin(*s.painter, error)) return Fail(error);
  s.in_document = true;
  s.last_picture.reset();
  ++s.documents;
  s.ink = qRgb(0, 0, 0);
  PreparePainter();
}

void QtCanvas::EndDoc() {
  State& s = *state_;
  if (s.recording) return PlayPending();
  if (!Drawing()) return;
  s.in_document = false;
  DeviceError error;
  if (!s.target->End(*s.painter, error)) Fail(error);
}

void QtCanvas::PlayPending() {
  State& s = *state_;
  s.recording = false;
  s.pending->EndDoc();
  // The artwork is read here, on the application's thread, where it belongs: the glyph face and
  // the pictures the document draws and, when it writes text, the built-in face.
  for (const DrawnPicture& drawn : s.pending->Pictures(0))
    if (!s.artwork->Outlines().Shape(drawn.picture)) (void)s.artwork->Image(drawn.picture);
  if (s.needs_face) (void)BuiltInArtwork().FaceFamily();
  struct Playing {
    bool& flag;
    explicit Playing(bool& f) : flag(f) { flag = true; }
    ~Playing() { flag = false; }
  };
  bool ran = false;
  {
    Playing playing(s.playing);
    ran = RunOnPoolThread([this] { state_->pending->PlayDocument(0, *this); }, kPoolThreadStart);
  }
  s.pending->Clear();
  if (!ran) Fail(DeviceError{DeviceFault::NoMemory, std::string(), "a thread to draw the page on"});
}

std::int32_t QtCanvas::PageWidth() { return state_->target->PageSize().width(); }
std::int32_t QtCanvas::PageHeight() { return state_->target->PageSize().height(); }

void QtCanvas::StretchDraw(const Rect& r, Picture picture) {
  if (Recording()) return state_->pending->StretchDraw(r, picture);
  if (!Drawing() || !Paintable(r)) return;
  State& s = *state_;
  const std::pair<Rect, Picture> draw{r, picture};
  if (s.last_picture == draw) return;
  if (const GlyphShape* shape = s.artwork->Outlines().Shape(picture)) {
    shape->Draw(*s.painter, ToQRect(r), s.ink);
    s.last_picture = draw;
    return;
  }
  const QImage* image = &s.artwork->Image(picture);
  if (image->isNull()) return;
  if (s.ink != qRgb(0, 0, 0)) {
    auto [at, made] = s.tinted.try_emplace({s.ink, static_cast<int>(picture)});
    if (made) at->second = Tinted(*image, s.ink);
    image = &at->second;
  }
  if (!image->isNull()) s.painter->drawImage(ToQRect(r), *image);
  s.last_picture = draw;
}

void QtCanvas::SetPenWidth(std::int32_t width) {
  if (Recording()) return state_->pending->SetPenWidth(width);
  state_->pen_width = width;
  if (Drawing()) ApplyPen();
}

void QtCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  if (Recording()) return state_->pending->MoveTo(x, y);
  state_->position = ToQPoint(x, y);
}

void QtCanvas::LineTo(std::int32_t x, std::int32_t y) {
  if (Recording()) return state_->pending->LineTo(x, y);
  const QPoint to = ToQPoint(x, y);
  if (Drawing()) {
    state_->painter->drawLine(state_->position, to);
    state_->last_picture.reset();
  }
  state_->position = to;
}

void QtCanvas::SetFontHeight(std::int32_t height) {
  if (Recording()) {
    state_->needs_face = state_->needs_face || height > 0;
    return state_->pending->SetFontHeight(height);
  }
  state_->font_height = height;
  if (Drawing()) ApplyFont();
}

void QtCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view utf8) {
  if (Recording()) {
    state_->needs_face = true;
    return state_->pending->TextOut(x, y, utf8);
  }
  if (!Drawing()) return;
  // The canvas gives the top of a text cell of the font height; Qt's own sizes and baseline are
  // bridged in canvas_text.
  DrawTextCell(*state_->painter, CanvasTextCell(state_->font_height, state_->painter->device()), x, y, ToQString(utf8));
  state_->last_picture.reset();
}

std::optional<DeviceError> QtCanvas::Error() const { return state_->error; }

bool QtCanvas::Finish() {
  State& s = *state_;
  if (s.finished) return !s.error;
  if (s.in_document || s.recording) EndDoc();
  s.finished = true;
  if (s.error) return false;
  DeviceError error;
  if (!s.target->Finish(*s.painter, error)) {
    s.error = error;
    s.target->Abandon(*s.painter);
    return false;
  }
  if (s.own_staging) {
    s.error = s.own_staging->Commit();
    if (s.error) return false;
  }
  return true;
}

int QtCanvas::Documents() const { return state_->documents; }

std::vector<std::string> QtCanvas::Files() const { return state_->target->Files(); }


}  // namespace dotdrill::qt
