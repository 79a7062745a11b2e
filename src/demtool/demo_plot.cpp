// Drawing the picture of a demo: the layout of the heading, the top view
// and the four strips over time, their axes and ticks, the track and the
// lines of the values, and the marks with labels placed apart.
#include "demtool/demo_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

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
constexpr const char* CommandText = "#8c510a";    // dark brown, bold
constexpr const char* ModeColour = "#542788";     // dark purple hollow square
// A comment or command mark on a frame where korvane-dem check finds a
// problem: magenta, the comment's circle filled, the command's diamond
// keeping its shape.
constexpr const char* ProblemColour = "#e7298a";
constexpr const char* StopColour = "#d7301f";
constexpr const char* GridColour = "#e6e6e6";
constexpr const char* AxisColour = "#595959";
constexpr const char* CutColour = "#dcdcdc";

constexpr double Left = 80, Right = 30;
constexpr double HeadingHeight = 96;
constexpr double LabelFont = 11;
constexpr std::size_t TrackLabelCharacters = 24;
constexpr std::size_t LaneLabelCharacters = 16;
constexpr int LaneRows = 4;
constexpr double LaneRowHeight = 14;
constexpr double StripHeight = 120, StripGap = 24;  // the strip's name stands in the gap above it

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

// Pitch and bank as loaded run from 0 up to 360; shown from -180 to 180 so
// that a small tilt either way stays near the middle of its strip.
double Signed(float angle) { return angle > 180 ? angle - 360.0 : angle; }

struct Strip {
  const char* name;
  std::function<double(const FrameRecord&)> value;
  bool angle;         // lines break where the value wraps round
  bool fullCircle;    // a fixed range of 0 to 360
};

const Strip Strips[] = {
    {"Altitude, PosY (height units)", [](const FrameRecord& r) { return double{r.PosY}; }, false, false},
    {"Pitch (degrees)", [](const FrameRecord& r) { return Signed(r.Pitch); }, true, false},
    {"Bank (degrees)", [](const FrameRecord& r) { return Signed(r.Bank); }, true, false},
    {"Heading (degrees)", [](const FrameRecord& r) { return double{r.Heading}; }, true, true},
};

std::string Plural(std::int64_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string Seconds(double seconds) { return TickText(seconds, 1) + " s"; }

class Picture {
 public:
  Picture(const LoadedDemo& demo, const PlotOptions& options)
      : demo_(demo),
        store_(demo.store),
        options_(options),
        marks_(CommentMarks(demo.store, options.MacroNames)),
        width_(options.Width),
        plotWidth_(width_ - Left - Right) {
    FitTopView();
    laneTop_ = topView_.bottom + 62;
    stripsTop_ = laneTop_ + LaneRows * LaneRowHeight + StripGap;
    stripsBottom_ = stripsTop_ + std::size(Strips) * (StripHeight + StripGap) - StripGap;
    height_ = stripsBottom_ + 62;
    time_ = {0, std::max(TotalSeconds(demo), 1.0), Left, Left + plotWidth_};
  }

  std::string Draw() && {
    SvgText svg(width_, height_);
    Heading(svg);
    TopView(svg);
    TimeStrips(svg);
    Legend(svg);
    return std::move(svg).Finish();
  }

 private:
  int Frames() const { return store_.FrameCount(); }
  Point Ground(int frame) const {
    const FrameRecord& r = store_.Record(frame);
    return {east_.At(r.PosX), north_.At(r.PosZ)};
  }
  double TimeOf(int frame) const { return time_.At(demo_.starts[static_cast<std::size_t>(frame - 1)]); }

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
    topView_ = {Left, HeadingHeight, Left + plotWidth_, HeadingHeight + height};
    const double scale = std::min(plotWidth_ / (spanX * 1.1), height / (spanZ * 1.1));
    const double midX = (minX + maxX) / 2, midZ = (minZ + maxZ) / 2;
    const double halfX = plotWidth_ / 2 / scale, halfZ = height / 2 / scale;
    east_ = {midX - halfX, midX + halfX, topView_.left, topView_.right};
    north_ = {midZ - halfZ, midZ + halfZ, topView_.bottom, topView_.top};
  }

  void Heading(SvgText& svg) const {
    svg.Text({Left, 30}, options_.Title, "start", "font-size=\"18\" font-weight=\"bold\"");
    std::string about = Plural(Frames(), "frame") + ", " + Seconds(TotalSeconds(demo_)) + ", " +
                        Plural(store_.ModeCount(), "mode record") + ", " + Plural(std::ssize(marks_), "comment");
    svg.Text({Left, 50}, about, "start", "fill=\"#333333\"");
    if (demo_.summary.Refused)
      svg.Text({Left, 68},
               "The editor refuses the file at position " + std::to_string(demo_.summary.RefusedAt) + ": " +
                   demo_.summary.Refusal +
                   (Frames() == 0 ? ". No frame comes before the load stops."
                                  : ". The picture shows the " + Plural(Frames(), "frame") + " before the load stops."),
               "start", "fill=\"" + std::string(StopColour) + "\" font-weight=\"bold\"");
  }

  // The marks of the legend, and how many comment labels had to be left
  // out.
  void Legend(SvgText& svg) const {
    double x = Left;
    const double y = 86;
    const auto entry = [&](const std::function<void(Point)>& shape, const std::string& text) {
      shape({x + 6, y - 4});
      svg.Text({x + 16, y}, text, "start");
      x += 30 + LabelWidth(text, 12);
    };
    entry([&](Point p) { StartMark(svg, p); }, "start");
    entry([&](Point p) { EndMark(svg, p); }, "end");
    entry([&](Point p) { CommentShape(svg, p, false); }, "comment");
    entry([&](Point p) { CommentShape(svg, p, true); }, "command");
    if (std::any_of(marks_.begin(), marks_.end(), [](const CommentMark& mark) { return mark.Problem; }))
      entry([&](Point p) { CommentShape(svg, p, false, true); }, "problem (korvane-dem check)");
    entry([&](Point p) { ModeShape(svg, p); }, "mode record");
    entry([&](Point p) { svg.Rect({p.x - 6, p.y - 6, p.x + 6, p.y + 6}, "fill=\"" + std::string(CutColour) + "\""); },
          "cut range");
    if (hiddenLabels_ > 0)
      svg.Text({x, y},
               "(" + std::to_string(hiddenLabels_) + " labels left out where they would overlap; every comment " +
                   "shows on hover)",
               "start", "fill=\"#555555\" font-size=\"11\"");
  }

  static void StartMark(SvgText& svg, Point p) {
    svg.Circle(p, 6, "fill=\"" + std::string(StartColour) + "\"");
  }
  static void EndMark(SvgText& svg, Point p) {
    svg.Rect({p.x - 5.5, p.y - 5.5, p.x + 5.5, p.y + 5.5}, "fill=\"" + std::string(EndColour) + "\"");
  }
  static void CommentShape(SvgText& svg, Point p, bool command, bool problem = false) {
    if (command) {
      const std::string x = SvgNumber(p.x), y = SvgNumber(p.y);
      svg.Raw("<polygon points=\"" + SvgNumber(p.x) + "," + SvgNumber(p.y - 6.5) + " " + SvgNumber(p.x + 6.5) +
              "," + y + " " + x + "," + SvgNumber(p.y + 6.5) + " " + SvgNumber(p.x - 6.5) + "," + y +
              "\" fill=\"" + (problem ? ProblemColour : CommandColour) + "\" stroke=\"" + CommandText +
              "\" stroke-width=\"1\"/>");
    } else {
      const std::string colour = problem ? ProblemColour : CommentColour;
      svg.Circle(p, 4.5, "fill=\"" + (problem ? colour : "#ffffff") + "\" stroke=\"" + colour + "\" stroke-width=\"2\"");
    }
  }
  static void ModeShape(SvgText& svg, Point p) {
    svg.Rect({p.x - 5, p.y - 5, p.x + 5, p.y + 5},
             "fill=\"none\" stroke=\"" + std::string(ModeColour) + "\" stroke-width=\"1.8\"");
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

  void GroundGrid(SvgText& svg) {
    const double step = NiceStep(east_.high - east_.low, 10);
    for (double x : TicksOver(east_.low, east_.high, step)) {
      svg.Line({east_.At(x), topView_.top}, {east_.At(x), topView_.bottom}, Stroke(GridColour));
      svg.Text({east_.At(x), topView_.bottom + 15}, TickText(x, step), "middle", "font-size=\"11\"");
    }
    for (double z : TicksOver(north_.low, north_.high, step)) {
      svg.Line({topView_.left, north_.At(z)}, {topView_.right, north_.At(z)}, Stroke(GridColour));
      svg.Text({topView_.left - 5, north_.At(z) + 4}, TickText(z, step), "end", "font-size=\"11\"");
    }
    svg.Rect(topView_, "fill=\"none\" " + Stroke(AxisColour));
    svg.Text({(topView_.left + topView_.right) / 2, topView_.bottom + 34}, "PosX (position units), east", "middle");
    const double midY = (topView_.top + topView_.bottom) / 2;
    svg.Text({24, midY}, "PosZ (position units), north", "middle",
             "transform=\"rotate(-90 24 " + SvgNumber(midY) + ")\"");
    // The scale bar: one grid step, at the lower left inside the panel.
    const double length = east_.At(east_.low + step) - east_.At(east_.low);
    const Point from{topView_.left + 14, topView_.bottom - 14};
    // In the axis colour, so that nothing but the track is drawn dark in the panel.
    svg.Line(from, {from.x + length, from.y}, "stroke=\"" + std::string(AxisColour) + "\" stroke-width=\"3\"");
    svg.Text({from.x, from.y - 7}, TickText(step, step) + " position units", "start",
             "font-size=\"11\" fill=\"" + std::string(AxisColour) + "\"");
    labels_.Block({from.x - 2, from.y - 20, from.x + std::max(length, 130.0), from.y + 4});
  }

  static std::string Stroke(const char* colour) { return "stroke=\"" + std::string(colour) + "\" stroke-width=\"1\""; }

  // A label near a point: to the right, to the left, above or below, a
  // little farther out next; left out when every place is taken.
  bool PlaceLabel(SvgText& svg, Point p, const std::string& text, const std::string& style) {
    const double width = LabelWidth(text, LabelFont), height = LabelFont + 2;
    for (double reach : {8.0, 16.0, 28.0, 44.0}) {
      const Box places[] = {
          {p.x + reach, p.y - height / 2, p.x + reach + width, p.y + height / 2},
          {p.x - reach - width, p.y - height / 2, p.x - reach, p.y + height / 2},
          {p.x - width / 2, p.y - reach - height, p.x + width / 2, p.y - reach},
          {p.x - width / 2, p.y + reach, p.x + width / 2, p.y + reach + height},
      };
      for (const Box& place : places) {
        if (!labels_.Take(place, topView_)) continue;
        svg.Text({place.left, place.bottom - 3}, text, "start", "font-size=\"11\" " + style);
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
               "middle", "font-size=\"16\"");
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
    for (int m = 1; m <= store_.ModeCount(); ++m) {
      const Point p = Ground(ModeFrame(m));
      svg.Titled(ModeTitle(m), [&] { ModeShape(svg, p); });
    }
    StartMark(svg, Ground(1));
    EndMark(svg, Ground(Frames()));
    PlaceLabel(svg, Ground(1), "start", "font-weight=\"bold\" fill=\"" + std::string(StartColour) + "\"");
    PlaceLabel(svg, Ground(Frames()), demo_.summary.Refused ? "end: the load stops" : "end",
               "font-weight=\"bold\" fill=\"" + std::string(EndColour) + "\"");
    for (const CommentMark& mark : marks_) {
      const Point p = Ground(mark.Frame);
      svg.Titled(CommentTitle(mark), [&] { CommentShape(svg, p, mark.Command, mark.Problem); });
      const std::string style =
          mark.Command ? "font-weight=\"bold\" fill=\"" + std::string(CommandText) + "\""
                       : "fill=\"" + std::string(CommentColour) + "\"";
      if (!PlaceLabel(svg, p, Shortened(mark.Text, TrackLabelCharacters), style)) ++hiddenLabels_;
    }
  }

  Box StripBox(std::size_t index) const {
    const double top = stripsTop_ + static_cast<double>(index) * (StripHeight + StripGap);
    return {Left, top, Left + plotWidth_, top + StripHeight};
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

  void TimeStrips(SvgText& svg) {
    const std::optional<CutRange> cut = CutRangeOf(store_);
    if (cut) {
      const double from = TimeOf(cut->From), to = time_.At(demo_.starts[static_cast<std::size_t>(cut->To)]);
      svg.Titled("cut range: frames " + std::to_string(cut->From) + " to " + std::to_string(cut->To), [&] {
        svg.Rect({from, laneTop_, std::max(to, from + 1), stripsBottom_}, "fill=\"" + std::string(CutColour) + "\"");
      });
      svg.Text({from + 2, laneTop_ - 5}, "cut range", "start", "font-size=\"11\" fill=\"#444444\"");
    }
    for (std::size_t s = 0; s < std::size(Strips); ++s) StripLines(svg, Strips[s], StripBox(s));
    CommentLane(svg);
    TimeAxis(svg);
  }

  void StripLines(SvgText& svg, const Strip& strip, const Box& box) const {
    const Scale values = StripScale(strip, box);
    const double step = strip.fullCircle ? 90 : NiceStep(values.high - values.low, 4);
    for (double v : TicksOver(values.low, values.high, step)) {
      svg.Line({box.left, values.At(v)}, {box.right, values.At(v)}, Stroke(GridColour));
      svg.Text({box.left - 5, values.At(v) + 4}, TickText(v, step), "end", "font-size=\"11\"");
    }
    svg.Rect(box, "fill=\"none\" " + Stroke(AxisColour));
    svg.Text({box.left, box.top - 6}, strip.name, "start", "font-weight=\"bold\" fill=\"#333333\"");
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
    const Box lane{Left, laneTop_, Left + plotWidth_, laneTop_ + LaneRows * LaneRowHeight};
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
      const double width = LabelWidth(text, LabelFont);
      const double left = std::min(x + 3, lane.right - width);
      bool placed = false;
      for (int row = 0; row < LaneRows && !placed; ++row) {
        const Box place{left, laneTop_ + row * LaneRowHeight, left + width, laneTop_ + (row + 1) * LaneRowHeight};
        if (!space.Take(place, lane)) continue;
        svg.Text({left, place.bottom - 3}, text, "start",
                 "font-size=\"11\" " + (mark.Command ? "font-weight=\"bold\" fill=\"" + std::string(CommandText) + "\""
                                                     : "fill=\"" + std::string(CommentColour) + "\""));
        placed = true;
      }
      if (!placed) ++hiddenLabels_;
    }
  }

  void TimeAxis(SvgText& svg) const {
    const double step = NiceStep(time_.high, 10);
    for (double t : TicksOver(0, time_.high, step)) {
      svg.Line({time_.At(t), stripsBottom_}, {time_.At(t), stripsBottom_ + 5}, Stroke(AxisColour));
      svg.Text({time_.At(t), stripsBottom_ + 18}, TickText(t, step), "middle", "font-size=\"11\"");
    }
    svg.Text({Left + plotWidth_ / 2, stripsBottom_ + 50}, "time (seconds), from the frames' durations", "middle");
    for (int m = 1; m <= store_.ModeCount(); ++m) {
      const double x = store_.Mode(m).Frame > Frames() ? time_.At(TotalSeconds(demo_)) : TimeOf(ModeFrame(m));
      svg.Titled(ModeTitle(m), [&] { ModeShape(svg, {x, stripsBottom_ + 30}); });
    }
  }

  const LoadedDemo& demo_;
  const FrameStore& store_;
  const PlotOptions& options_;
  std::vector<CommentMark> marks_;
  double width_;
  double plotWidth_;
  double height_ = 0;
  Box topView_;
  Scale east_, north_, time_;
  double laneTop_ = 0, stripsTop_ = 0, stripsBottom_ = 0;
  LabelSpace labels_;
  int hiddenLabels_ = 0;
};

}  // namespace

std::string PlotDemo(const LoadedDemo& demo, const PlotOptions& options) { return Picture(demo, options).Draw(); }

}  // namespace korvane
