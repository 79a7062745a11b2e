// Drawing the picture of a demo: the layout of the heading, the top view
// and the four strips over time, their axes and ticks, the track and the
// lines of the values, and the marks with labels placed apart, every text
// inside the picture and clear of the others.
#include "demtool/demo_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "base/text_helpers.h"
#include "demtool/demo_table.h"
#include "demtool/plot_marks.h"
#include "demtool/svg_writer.h"

namespace korvane {
namespace {

// Colours that differ in lightness as well as in hue, so that a grey print
// still tells them apart; the marks differ in shape too.
constexpr const char* TrackColour = "#1a1a1a";
constexpr const char* StartColour = "#1b7837";    // dark green filled circle
constexpr const char* EndColour = "#b2182b";      // dark red filled square
constexpr const char* CommentColour = "#2166ac";  // blue hollow circle
constexpr const char* CommandColour = "#f1a340";  // light orange filled diamond
// A comment or command mark on a frame where korvane-dem check finds a
// problem: magenta, the comment's circle filled, the command's diamond
// keeping its shape.
constexpr const char* ProblemColour = "#e7298a";
constexpr const char* CommandText = "#8c510a";    // dark brown, bold
constexpr const char* ModeColour = "#542788";     // dark purple hollow square
constexpr const char* StopColour = "#d7301f";
constexpr const char* GridColour = "#e6e6e6";
constexpr const char* AxisColour = "#595959";
constexpr const char* KeptColour = "#e2f0d9";     // pale green: the frames a save keeps
constexpr const char* KeptEdge = "#5aae61";

constexpr double Left = 80, Right = 30;
constexpr Font TitleFont{18, true};
constexpr Font BodyFont{12, false};
constexpr Font BoldFont{12, true};
constexpr Font LabelFont{11, false};
constexpr Font BoldLabelFont{11, true};
constexpr std::size_t TrackLabelCharacters = 24;
constexpr std::size_t LaneLabelCharacters = 16;
constexpr int LaneRows = 4;
constexpr double LaneRowHeight = 14;
constexpr double StripHeight = 120, StripGap = 24;  // the strip's name stands in the gap above it
constexpr double NoteStep = 14;
// Neighbouring tick labels of an axis keep at least this gap.
constexpr double TickGap = 8;

// 1, 2 or 5 times a power of ten, giving about the wanted number of steps.
double NiceStep(double span, int wanted) {
  const double rough = std::max(span, 1e-6) / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

std::vector<double> TicksOver(double low, double high, double step) {
  std::vector<double> ticks;
  for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9; tick += step)
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0 : tick);
  return ticks;
}

std::string TickText(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A linear map from values to picture positions.
struct Scale {
  double low = 0, high = 1, from = 0, to = 1;
  double At(double value) const { return from + (value - low) / (high - low) * (to - from); }
};

// The finest step, of about the wanted number or fewer, at which the tick
// labels of an axis along the picture's width keep their gap; wanted is at
// least 1.
double SpacedStep(const Scale& scale, int wanted) {
  double step = 0;
  for (int steps = wanted; steps >= 1; --steps) {
    step = NiceStep(scale.high - scale.low, steps);
    const std::vector<double> ticks = TicksOver(scale.low, scale.high, step);
    bool apart = true;
    for (std::size_t i = 1; i < ticks.size() && apart; ++i) {
      const double room = (TextWidth(TickText(ticks[i - 1], step), LabelFont) +
                           TextWidth(TickText(ticks[i], step), LabelFont)) / 2 + TickGap;
      apart = std::abs(scale.At(ticks[i]) - scale.At(ticks[i - 1])) >= room;
    }
    if (apart) break;
  }
  return step;
}

struct Strip {
  const char* name;
  std::function<double(const FrameRecord&)> value;
  bool angle;         // lines break where the value wraps round
  bool fullCircle;    // a fixed range of 0 to 360
};

const Strip Strips[] = {
    {"Altitude, PosY (height units)", [](const FrameRecord& r) { return double{r.PosY}; }, false, false},
    {"Pitch (degrees)", [](const FrameRecord& r) { return double{SignedAngle(r.Pitch)}; }, true, false},
    {"Bank (degrees)", [](const FrameRecord& r) { return double{SignedAngle(r.Bank)}; }, true, false},
    {"Heading (degrees)", [](const FrameRecord& r) { return double{r.Heading}; }, true, true},
};

std::string Seconds(double seconds) { return TickText(seconds, 1) + " s"; }

std::string Fill(const char* colour) { return "fill=\"" + std::string(colour) + "\""; }
std::string Stroke(const char* colour) { return "stroke=\"" + std::string(colour) + "\" stroke-width=\"1\""; }

// The marks, drawn alike in the legend and in the picture.
void StartMark(SvgText& svg, Point p) { svg.Circle(p, 6, Fill(StartColour)); }
void EndMark(SvgText& svg, Point p) { svg.Rect({p.x - 5.5, p.y - 5.5, p.x + 5.5, p.y + 5.5}, Fill(EndColour)); }
void CommentShape(SvgText& svg, Point p, bool command, bool problem = false) {
  if (command) {
    const std::string x = SvgNumber(p.x), y = SvgNumber(p.y);
    svg.Raw("<polygon points=\"" + x + "," + SvgNumber(p.y - 6.5) + " " + SvgNumber(p.x + 6.5) + "," + y + " " + x +
            "," + SvgNumber(p.y + 6.5) + " " + SvgNumber(p.x - 6.5) + "," + y + "\" fill=\"" +
            (problem ? ProblemColour : CommandColour) + "\" stroke=\"" + CommandText + "\" stroke-width=\"1\"/>");
  } else {
    const std::string colour = problem ? ProblemColour : CommentColour;
    svg.Circle(p, 4.5, "fill=\"" + (problem ? colour : "#ffffff") + "\" stroke=\"" + colour + "\" stroke-width=\"2\"");
  }
}
void ModeShape(SvgText& svg, Point p) {
  svg.Rect({p.x - 5, p.y - 5, p.x + 5, p.y + 5}, "fill=\"none\" stroke=\"" + std::string(ModeColour) +
                                                   "\" stroke-width=\"1.8\"");
}
void KeptSwatch(SvgText& svg, Point p) {
  svg.Rect({p.x - 6, p.y - 6, p.x + 6, p.y + 6}, Fill(KeptColour) + " " + Stroke(KeptEdge));
}

// A text of the heading or of the note below the picture, placed before
// it is drawn.
struct PlacedText {
  Point at;
  std::string text;
  Font font;
  std::string style;
};

struct LegendEntry {
  Point at;  // the centre of its mark
  std::function<void(SvgText&, Point)> mark;
  std::string text;
};

class Picture {
 public:
  Picture(const LoadedDemo& demo, const PlotOptions& options)
      : demo_(demo),
        store_(demo.store),
        options_(options),
        marks_(CommentMarks(demo.store, options.MacroNames)),
        kept_(CutRangeOf(demo.store)),
        width_(options.Width),
        plotWidth_(width_ - Left - Right) {
    LayOutHeading();
    FitTopView();
    laneTop_ = topView_.bottom + 62;
    stripsTop_ = laneTop_ + LaneRows * LaneRowHeight + StripGap;
    stripsBottom_ = stripsTop_ + std::size(Strips) * (StripHeight + StripGap) - StripGap;
    time_ = {0, std::max(TotalSeconds(demo), 1.0), Left, Left + plotWidth_};
  }

  std::string Draw() && {
    SvgText svg(width_);
    Heading(svg);
    TopView(svg);
    TimeStrips(svg);
    const double bottom = Note(svg, stripsBottom_ + 50);
    return std::move(svg).Finish(bottom + 12);
  }

 private:
  int Frames() const { return store_.FrameCount(); }
  Point Ground(int frame) const {
    const FrameRecord& r = store_.Record(frame);
    return {east_.At(r.PosX), north_.At(r.PosZ)};
  }
  double TimeOf(int frame) const { return time_.At(demo_.starts[static_cast<std::size_t>(frame - 1)]); }
  double RightEdge() const { return Left + plotWidth_; }

  // Lines of a text at the left of the plots, each line one step below the
  // one before, the first a gap below the cursor.
  void AddLines(std::vector<PlacedText>& texts, double& cursor, const std::string& text, Font font,
                const std::string& style, double gap, double step) const {
    bool first = true;
    for (std::string& line : WrappedLines(text, font, plotWidth_)) {
      cursor += first ? gap : step;
      texts.push_back({{Left, cursor}, std::move(line), font, style});
      first = false;
    }
  }

  // The title, the counts, the refusal and the legend, each wrapped to the
  // width of the plots; the top view stands below them.
  void LayOutHeading() {
    double cursor = 10;
    AddLines(heading_, cursor, options_.Title, TitleFont, "", 20, 22);
    const std::string about = Plural(Frames(), "frame") + ", " + Seconds(TotalSeconds(demo_)) + ", " +
                              Plural(store_.ModeCount(), "mode record") + ", " + Plural(std::ssize(marks_), "comment");
    AddLines(heading_, cursor, about, BodyFont, "fill=\"#333333\"", 20, 16);
    if (demo_.summary.Refused)
      AddLines(heading_, cursor,
               "The editor refuses the file at position " + std::to_string(demo_.summary.RefusedAt) + ": " +
                   demo_.summary.Refusal +
                   (Frames() == 0 ? ". No frame comes before the load stops."
                                  : ". The picture shows the " + Plural(Frames(), "frame") + " before the load stops."),
               BoldFont, Fill(StopColour), 18, 16);
    LayOutLegend(cursor);
    topView_.top = cursor + 10;
  }

  // Only what the picture shows: a kind of comment only where one is
  // drawn, the modes where there are some, the kept range where cuts give
  // one. The entries flow into rows as wide as the plots.
  void LayOutLegend(double& cursor) {
    const bool commands = std::any_of(marks_.begin(), marks_.end(), [](const CommentMark& m) { return m.Command; });
    const bool comments = std::any_of(marks_.begin(), marks_.end(), [](const CommentMark& m) { return !m.Command; });
    std::vector<std::pair<std::function<void(SvgText&, Point)>, std::string>> shown;
    if (Frames() > 0) {
      shown.emplace_back(StartMark, "start");
      shown.emplace_back(EndMark, "end");
    }
    if (comments) shown.emplace_back([](SvgText& svg, Point p) { CommentShape(svg, p, false); }, "comment");
    if (commands) shown.emplace_back([](SvgText& svg, Point p) { CommentShape(svg, p, true); }, "command");
    if (std::any_of(marks_.begin(), marks_.end(), [](const CommentMark& m) { return m.Problem; }))
      shown.emplace_back([](SvgText& svg, Point p) { CommentShape(svg, p, false, true); }, "problem (korvane-dem check)");
    if (store_.ModeCount() > 0) shown.emplace_back(ModeShape, "mode record");
    if (kept_) shown.emplace_back(KeptSwatch, "kept by a save");
    double x = Left;
    cursor += 20;
    for (auto& [mark, text] : shown) {
      const double width = 16 + TextWidth(text, BodyFont);
      if (x > Left && x + width > RightEdge()) {
        x = Left;
        cursor += 20;
      }
      legend_.push_back({{x + 6, cursor - 4}, std::move(mark), std::move(text)});
      x += width + 14;
    }
  }

  // Equal scale on both axes: the panel is as high as the track's shape
  // asks, within limits, and the track is centred in it.
  void FitTopView() {
    double minX = 0, maxX = 1, minZ = 0, maxZ = 1;
    for (int i = 1; i <= Frames(); ++i) {
      const FrameRecord& r = store_.Record(i);
      minX = i == 1 ? r.PosX : std::min<double>(minX, r.PosX);
      maxX = i == 1 ? r.PosX : std::max<double>(maxX, r.PosX);
      minZ = i == 1 ? r.PosZ : std::min<double>(minZ, r.PosZ);
      maxZ = i == 1 ? r.PosZ : std::max<double>(maxZ, r.PosZ);
    }
    const double spanX = std::max(maxX - minX, 1.0), spanZ = std::max(maxZ - minZ, 1.0);
    const double height = std::clamp(plotWidth_ * spanZ / spanX, 280.0, 0.75 * plotWidth_);
    topView_ = {Left, topView_.top, RightEdge(), topView_.top + height};
    const double scale = std::min(plotWidth_ / (spanX * 1.1), height / (spanZ * 1.1));
    const double midX = (minX + maxX) / 2, midZ = (minZ + maxZ) / 2;
    const double halfX = plotWidth_ / 2 / scale, halfZ = height / 2 / scale;
    east_ = {midX - halfX, midX + halfX, topView_.left, topView_.right};
    north_ = {midZ - halfZ, midZ + halfZ, topView_.bottom, topView_.top};
  }

  void Heading(SvgText& svg) const {
    for (const PlacedText& line : heading_) svg.Text(line.at, line.text, Anchor::Start, line.font, line.style);
    for (const LegendEntry& entry : legend_) {
      entry.mark(svg, entry.at);
      svg.Text({entry.at.x + 10, entry.at.y + 4}, entry.text, Anchor::Start, BodyFont);
    }
  }

  // Below the time axis: how many labels were left out, wrapped to the
  // width of the plots. Returns the last baseline.
  double Note(SvgText& svg, double cursor) const {
    if (hiddenLabels_ == 0) return cursor;
    std::vector<PlacedText> note;
    AddLines(note, cursor,
             Plural(hiddenLabels_, "label") + " left out where " + (hiddenLabels_ == 1 ? "it" : "they") +
                 " would not fit; every comment shows in full on hover",
             LabelFont, "fill=\"#555555\"", 24, NoteStep);
    for (const PlacedText& line : note) svg.Text(line.at, line.text, Anchor::Start, line.font, line.style);
    return cursor;
  }

  std::string ModeTitle(int element) const {
    const ModeEntry& mode = store_.Mode(element);
    return "mode " + std::to_string(element) + ": kind " + std::to_string(mode.Kind) + " before frame " +
           std::to_string(mode.Frame) + ", " + std::to_string(mode.Length) + " bytes at " +
           std::to_string(mode.FilePos);
  }

  std::string CommentTitle(const CommentMark& mark) const {
    return "frame " + std::to_string(mark.Frame) + " at " + Seconds(demo_.starts[mark.Frame - 1]) +
           (mark.Command ? ", command: " : ": ") + mark.Text;
  }

  // The frame a mode record's mark stands at: the frame it comes before,
  // or the last frame for one that ends the demo.
  int ModeFrame(int element) const { return std::clamp<int>(store_.Mode(element).Frame, 1, Frames()); }

  // A tick label, left out where it would reach past the picture's sides.
  void TickLabel(SvgText& svg, Point at, const std::string& text, Anchor anchor) const {
    if (TextBox(at, text, anchor, LabelFont).Inside({0, 0, width_, at.y + LabelFont.size})) {
      svg.Text(at, text, anchor, LabelFont);
    }
  }

  void GroundGrid(SvgText& svg) {
    const double step = SpacedStep(east_, 10);
    for (double x : TicksOver(east_.low, east_.high, step)) {
      svg.Line({east_.At(x), topView_.top}, {east_.At(x), topView_.bottom}, Stroke(GridColour));
      TickLabel(svg, {east_.At(x), topView_.bottom + 15}, TickText(x, step), Anchor::Middle);
    }
    double widest = 0;
    for (double z : TicksOver(north_.low, north_.high, step)) {
      svg.Line({topView_.left, north_.At(z)}, {topView_.right, north_.At(z)}, Stroke(GridColour));
      TickLabel(svg, {topView_.left - 5, north_.At(z) + 4}, TickText(z, step), Anchor::End);
      widest = std::max(widest, TextWidth(TickText(z, step), LabelFont));
    }
    svg.Rect(topView_, "fill=\"none\" " + Stroke(AxisColour));
    svg.Text({(topView_.left + topView_.right) / 2, topView_.bottom + 34}, "PosX (position units), east",
             Anchor::Middle, BodyFont);
    // Turned to read upwards, left of the widest tick label.
    const double midY = (topView_.top + topView_.bottom) / 2;
    const double across = std::max(0.9 * BodyFont.size, std::min(24.0, Left - 5 - widest - 4 - 0.25 * BodyFont.size));
    svg.Text({across, midY}, "PosZ (position units), north", Anchor::Middle, BodyFont,
             "transform=\"rotate(-90 " + SvgNumber(across) + " " + SvgNumber(midY) + ")\"");
    ScaleBar(svg, step);
  }

  // The scale bar: one grid step, at the lower left inside the panel, in the
  // axis colour, so that nothing but the track is drawn dark in the panel.
  void ScaleBar(SvgText& svg, double step) {
    const double length = east_.At(east_.low + step) - east_.At(east_.low);
    const Point from{topView_.left + 14, topView_.bottom - 14};
    svg.Line(from, {from.x + length, from.y}, "stroke=\"" + std::string(AxisColour) + "\" stroke-width=\"3\"");
    const std::string text = TickText(step, step) + (step == 1 ? " position unit" : " position units");
    const Point at{from.x, from.y - 7};
    svg.Text(at, text, Anchor::Start, LabelFont, Fill(AxisColour));
    const Box box = TextBox(at, text, Anchor::Start, LabelFont);
    labels_.Block({from.x - 2, box.top, std::max(box.right, from.x + length) + 2, from.y + 4});
  }

  // A label near a point: to the right, to the left, above or below, a
  // little farther out next; left out when every place is taken.
  bool PlaceLabel(SvgText& svg, Point p, const std::string& text, Font font, const std::string& style) {
    const double width = TextWidth(text, font), middle = 0.3 * font.size;  // baseline below a centred box
    for (double reach : {8.0, 16.0, 28.0, 44.0}) {
      const Point places[] = {
          {p.x + reach, p.y + middle},
          {p.x - reach - width, p.y + middle},
          {p.x - width / 2, p.y - reach - 0.25 * font.size},
          {p.x - width / 2, p.y + reach + 0.9 * font.size},
      };
      for (const Point& at : places) {
        if (!labels_.Take(TextBox(at, text, Anchor::Start, font), topView_)) continue;
        svg.Text(at, text, Anchor::Start, font, style);
        return true;
      }
    }
    return false;
  }

  // Small boxes along the track, a few pixels apart.
  void BlockTrack(const std::vector<Point>& track) {
    constexpr double Spacing = 5, Half = 2.5;
    for (std::size_t i = 0; i < track.size(); ++i) {
      const Point from = track[i], to = i + 1 < track.size() ? track[i + 1] : track[i];
      const int steps = std::max(1, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / Spacing));
      for (int s = 0; s < steps; ++s) {
        const Point p{from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps};
        labels_.Block({p.x - Half, p.y - Half, p.x + Half, p.y + Half});
      }
    }
  }

  void TopView(SvgText& svg) {
    GroundGrid(svg);
    if (Frames() == 0) {
      svg.Text({(topView_.left + topView_.right) / 2, (topView_.top + topView_.bottom) / 2}, "no frames to plot",
               Anchor::Middle, Font{16, false});
      return;
    }
    std::vector<Point> track;
    for (int i = 1; i <= Frames(); ++i) track.push_back(Ground(i));
    svg.Polyline(track, "stroke=\"" + std::string(TrackColour) + "\" stroke-width=\"2\" stroke-linejoin=\"round\"");
    // The track and every mark keep their places free of labels.
    BlockTrack(track);
    const auto block = [&](Point p) { labels_.Block({p.x - 6, p.y - 6, p.x + 6, p.y + 6}); };
    block(Ground(1));
    block(Ground(Frames()));
    for (const CommentMark& mark : marks_) block(Ground(mark.Frame));
    if (!PlaceLabel(svg, Ground(1), "start", BoldLabelFont, Fill(StartColour))) ++hiddenLabels_;
    if (!PlaceLabel(svg, Ground(Frames()), demo_.summary.Refused ? "end: the load stops" : "end", BoldLabelFont,
                    Fill(EndColour)))
      ++hiddenLabels_;
    for (const CommentMark& mark : marks_) {
      const Point p = Ground(mark.Frame);
      svg.Titled(CommentTitle(mark), [&] { CommentShape(svg, p, mark.Command, mark.Problem); });
      const Font font = mark.Command ? BoldLabelFont : LabelFont;
      if (!PlaceLabel(svg, p, Shortened(mark.Text, TrackLabelCharacters), font,
                      Fill(mark.Command ? CommandText : CommentColour)))
        ++hiddenLabels_;
    }
    // The modes above the comments they stand among; above everything
    // else the end, then the start, which a circuit ends beside.
    for (int m = 1; m <= store_.ModeCount(); ++m) {
      const Point p = Ground(ModeFrame(m));
      svg.Titled(ModeTitle(m), [&] { ModeShape(svg, p); });
    }
    EndMark(svg, Ground(Frames()));
    StartMark(svg, Ground(1));
  }

  Box StripBox(std::size_t index) const {
    const double top = stripsTop_ + static_cast<double>(index) * (StripHeight + StripGap);
    return {Left, top, RightEdge(), top + StripHeight};
  }

  // The value range of a strip with a little room above and below.
  Scale StripScale(const Strip& strip, const Box& box) const {
    if (strip.fullCircle) return {0, 360, box.bottom, box.top};
    double low = 0, high = 0;
    for (int i = 1; i <= Frames(); ++i) {
      const double v = strip.value(store_.Record(i));
      low = i == 1 ? v : std::min(low, v);
      high = i == 1 ? v : std::max(high, v);
    }
    const double least = strip.angle ? 20 : 2;
    if (high - low < least) {
      const double middle = (high + low) / 2;
      low = middle - least / 2;
      high = middle + least / 2;
    }
    const double room = (high - low) * 0.08;
    if (strip.angle) return {std::max(low - room, -180.0), std::min(high + room, 180.0), box.bottom, box.top};
    return {low - room, high + room, box.bottom, box.top};
  }

  // The frames a save keeps after the cut commands, shaded across the lane
  // and every strip, with their name above the lane.
  void KeptRange(SvgText& svg) const {
    const double from = TimeOf(kept_->From), to = time_.At(demo_.starts[static_cast<std::size_t>(kept_->To)]);
    svg.Titled("kept by a save: frames " + std::to_string(kept_->From) + " to " + std::to_string(kept_->To), [&] {
      svg.Rect({from, laneTop_, std::max(to, from + 1), stripsBottom_}, Fill(KeptColour));
    });
    for (double x : {from, to}) svg.Line({x, laneTop_}, {x, stripsBottom_}, Stroke(KeptEdge));
    const std::string name = "kept by a save";
    const double left = std::min(from + 2, RightEdge() - TextWidth(name, LabelFont));
    svg.Text({left, laneTop_ - 5}, name, Anchor::Start, LabelFont, Fill("#3b7a3b"));
  }

  void TimeStrips(SvgText& svg) {
    if (kept_) KeptRange(svg);
    for (std::size_t s = 0; s < std::size(Strips); ++s) StripLines(svg, Strips[s], StripBox(s));
    CommentLane(svg);
    TimeAxis(svg);
  }

  void StripLines(SvgText& svg, const Strip& strip, const Box& box) const {
    const Scale values = StripScale(strip, box);
    const double step = strip.fullCircle ? 90 : NiceStep(values.high - values.low, 4);
    for (double v : TicksOver(values.low, values.high, step)) {
      svg.Line({box.left, values.At(v)}, {box.right, values.At(v)}, Stroke(GridColour));
      TickLabel(svg, {box.left - 5, values.At(v) + 4}, TickText(v, step), Anchor::End);
    }
    svg.Rect(box, "fill=\"none\" " + Stroke(AxisColour));
    svg.Text({box.left, box.top - 6}, strip.name, Anchor::Start, BoldFont, "fill=\"#333333\"");
    std::vector<Point> line;
    const std::string style = "stroke=\"" + std::string(TrackColour) + "\" stroke-width=\"1.6\"";
    for (int i = 1; i <= Frames(); ++i) {
      const double v = strip.value(store_.Record(i));
      if (strip.angle && i > 1 && std::abs(v - strip.value(store_.Record(i - 1))) > 180) {
        svg.Polyline(line, style);
        line.clear();
      }
      line.push_back({TimeOf(i), values.At(v)});
    }
    svg.Polyline(line, style);
  }

  // Above the strips, the comments' labels in rows, each beside the line
  // that marks its time across every strip; a label with no free place in
  // any row is left out, its line stays.
  void CommentLane(SvgText& svg) {
    const Box lane{Left, laneTop_, RightEdge(), laneTop_ + LaneRows * LaneRowHeight};
    LabelSpace space;
    // Many lines fade, so that the strips' own lines still show through.
    const std::string opacity = SvgNumber(std::clamp(40.0 / std::max<double>(std::size(marks_), 1), 0.2, 0.8));
    for (const CommentMark& mark : marks_) {
      const double x = TimeOf(mark.Frame);
      const std::string line =
          mark.Command ? "stroke=\"" + std::string(mark.Problem ? ProblemColour : CommandText) + "\" stroke-width=\"1.2\""
                       : "stroke=\"" + std::string(mark.Problem ? ProblemColour : CommentColour) +
                             "\" stroke-width=\"1\" stroke-dasharray=\"4 3\"";
      svg.Titled(CommentTitle(mark), [&] {
        svg.Line({x, laneTop_}, {x, stripsBottom_}, line + " stroke-opacity=\"" + opacity + "\"");
      });
      const std::string text = Shortened(mark.Text, LaneLabelCharacters);
      const Font font = mark.Command ? BoldLabelFont : LabelFont;
      const double left = std::min(x + 3, lane.right - TextWidth(text, font));
      bool placed = false;
      for (int row = 0; row < LaneRows && !placed; ++row) {
        const Point at{left, laneTop_ + (row + 1) * LaneRowHeight - 3};
        if (!space.Take(TextBox(at, text, Anchor::Start, font), lane)) continue;
        svg.Text(at, text, Anchor::Start, font, Fill(mark.Command ? CommandText : CommentColour));
        placed = true;
      }
      if (!placed) ++hiddenLabels_;
    }
  }

  void TimeAxis(SvgText& svg) const {
    const double step = SpacedStep(time_, 10);
    for (double t : TicksOver(0, time_.high, step)) {
      svg.Line({time_.At(t), stripsBottom_}, {time_.At(t), stripsBottom_ + 5}, Stroke(AxisColour));
      TickLabel(svg, {time_.At(t), stripsBottom_ + 18}, TickText(t, step), Anchor::Middle);
    }
    svg.Text({Left + plotWidth_ / 2, stripsBottom_ + 50}, "time (seconds), from the frames' durations", Anchor::Middle,
             BodyFont);
    for (int m = 1; m <= store_.ModeCount(); ++m) {
      const double x = store_.Mode(m).Frame > Frames() ? time_.At(TotalSeconds(demo_)) : TimeOf(ModeFrame(m));
      svg.Titled(ModeTitle(m), [&] { ModeShape(svg, {x, stripsBottom_ + 30}); });
    }
  }

  const LoadedDemo& demo_;
  const FrameStore& store_;
  const PlotOptions& options_;
  std::vector<CommentMark> marks_;
  std::optional<CutRange> kept_;
  double width_;
  double plotWidth_;
  std::vector<PlacedText> heading_;
  std::vector<LegendEntry> legend_;
  Box topView_;
  Scale east_, north_, time_;
  double laneTop_ = 0, stripsTop_ = 0, stripsBottom_ = 0;
  LabelSpace labels_;
  int hiddenLabels_ = 0;
};

}  // namespace

std::string PlotDemo(const LoadedDemo& demo, const PlotOptions& options) { return Picture(demo, options).Draw(); }

}  // namespace korvane
