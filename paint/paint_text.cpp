// Text: single lines aligned in an object with the underlined hot-key letter, labels cut to
// their width with an ellipsis, the caret's place, and rich text line by line.
#include <algorithm>

#include "host/form_fit.h"
#include "host/text_fit.h"
#include "host/text_keys.h"
#include "paint/bidi.h"
#include "paint/painter_impl.h"

namespace daypick::host {

namespace {
// The underline of a span of text drawn with its top at y: one line under the baseline.
void underlineSpan(Painter::Impl& p, const Pen& pen, int x, int w, int y, const FontMetrics& m,
                   Color color) {
    int thick = std::max(1, p.scaled(1));
    pen.inkFill({x, y + m.ascent + thick, w, thick}, color);
}

// A stretch of a rich line drawn in one run's font.
struct RichPiece {
    const TextRun* run;
    std::string_view text;
};

// A rich line's runs as shown left to right: where the line holds right-to-left text, cut
// where its bidi runs change and ordered as they are, a right-to-left stretch's from the right.
std::vector<RichPiece> visualPieces(const TextLine& line) {
    std::vector<RichPiece> out;
    std::string all;
    std::vector<std::size_t> starts;
    for (const TextRun& run : line.runs) {
        starts.push_back(all.size());
        all += run.text;
    }
    if (!needsLayout(all)) {
        for (const TextRun& run : line.runs) out.push_back({&run, run.text});
        return out;
    }
    const LineLayout layout = layoutLine(all);
    for (std::size_t k : layout.visual) {
        const DirRun& dir = layout.runs[k];
        std::vector<RichPiece> pieces;
        for (std::size_t i = 0; i < line.runs.size(); ++i) {
            const std::size_t from = std::max(dir.begin, starts[i]);
            const std::size_t to = std::min(dir.end, starts[i] + line.runs[i].text.size());
            if (from < to)
                pieces.push_back(
                    {&line.runs[i],
                     std::string_view(line.runs[i].text).substr(from - starts[i], to - from)});
        }
        if (dir.rtl()) std::reverse(pieces.begin(), pieces.end());
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}
}  // namespace

TextSpot drawLine(Painter::Impl& p, const Pen& pen, const PixRect& area, std::string_view text,
                  const Font& font, Color color, Align align, int underline, int pad) {
    FontMetrics m = p.text.metrics(font);
    int w = p.text.width(font, text);
    // Text wider than its place shows its beginning, whatever its alignment.
    if (w > area.w - 2 * pad) align = Align::Left;
    TextSpot s;
    s.x = align == Align::Left    ? area.x + pad
          : align == Align::Right ? area.x + area.w - pad - w
                                  : area.x + (area.w - w) / 2;
    s.y = area.y + (area.h - m.height) / 2;
    s.w = w;
    s.h = m.height;
    s.ascent = m.ascent;
    if (text.empty()) return s;
    if (p.record) p.record->push_back({std::string(text), {s.x, s.y, s.w, s.h}});
    Pen in = pen.clipped(area);
    const TextImage& img = p.text.render(font, text);
    in.mask(img.mask.data(), img.w, img.h, s.x, s.y, color);
    if (font.underline) underlineSpan(p, in, s.x, w, s.y, m, color);
    if (underline >= 0 && static_cast<std::size_t>(underline) < text.size()) {
        auto at = static_cast<std::size_t>(underline);
        for (const auto& [x0, x1] : p.text.spans(font, text, at, at + utf8Length(text, at)))
            underlineSpan(p, in, s.x + x0, x1 - x0, s.y, m, color);
    }
    return s;
}

TextSpot drawLabel(Painter::Impl& p, const Pen& pen, const PixRect& area, int designW,
                   std::string_view text, const Look& look) {
    TextCache& at96 = p.dpi == 96 ? p.text : p.designText();
    // The stored font, or the largest of the smaller ones the look allows that shows the text
    // whole; the smallest when none does.
    Font font = look.font;
    const int floor = std::max(1, look.font.points - std::max(0, look.shrinkPoints));
    while (font.points > floor && at96.width(font, text) > designW) --font.points;
    const std::string_view ellipsis = p.text.provides(font, U'\u2026') ? "\u2026" : "...";
    auto measure = [&](std::string_view s) { return at96.width(font, s); };
    const std::size_t keep = cutLine(text, designW, ellipsis, measure);
    std::string shown(text.substr(0, keep));
    if (keep < text.size()) shown += ellipsis;
    const bool kept = look.underline >= 0 && static_cast<std::size_t>(look.underline) < keep;
    // What fits at 96 DPI may be a pixel or two wider here: widen the area around the text
    // as the alignment places it, rather than clip the glyphs.
    PixRect box = area;
    const int over = p.text.width(font, shown) - area.w;
    if (over > 0) {
        box.w += over;
        if (look.align == Align::Center)
            box.x -= over / 2;
        else if (look.align == Align::Right)
            box.x -= over;
    }
    return drawLine(p, pen, box, shown, font, look.color, look.align, kept ? look.underline : -1,
                    0);
}

void drawWrapped(Painter::Impl& p, const Pen& pen, const PixRect& area, int designW,
                 std::string_view text, const Look& look) {
    TextCache& at96 = p.dpi == 96 ? p.text : p.designText();
    auto measure = [&](std::string_view s) { return at96.width(look.font, s); };
    const auto lines = wrapLines(text, designW, measure);
    if (lines.size() <= 1) {
        drawLabel(p, pen, area, designW, text, look);
        return;
    }
    // The first line where a single one would be; each further one a line's skip lower.
    const int skip = p.text.metrics(look.font).lineSkip;
    const int n = static_cast<int>(lines.size());
    const int firstH = std::max(0, area.h - (n - 1) * skip);
    Look one = look;
    one.underline = -1;
    for (int i = 0; i < n; ++i) {
        const PixRect row{area.x, area.y + i * skip, area.w, firstH};
        drawLabel(p, pen, row, designW, lines[static_cast<std::size_t>(i)], one);
    }
}

int caretX(Painter::Impl& p, const TextSpot& spot, std::string_view text, const Font& font,
           std::size_t caret) {
    return spot.x + p.text.caretX(font, text, caret);
}

void drawRich(Painter::Impl& p, const Pen& pen, const PixRect& area,
              const std::vector<TextLine>& lines, const Font& base) {
    Pen in = pen.clipped(area);
    const int pad = p.scaled(2);
    int y = area.y + pad;
    for (const TextLine& line : lines) {
        int ascent = 0, descent = 0, skip = 0, width = 0;
        for (const TextRun& run : line.runs) {
            FontMetrics m = p.text.metrics(run.font);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.height - m.ascent);
            skip = std::max(skip, m.lineSkip);
        }
        const std::vector<RichPiece> pieces = visualPieces(line);
        for (const auto& [run, text] : pieces) width += p.text.width(run->font, text);
        if (line.runs.empty()) {
            y += p.text.metrics(base).lineSkip;
            continue;
        }
        int x = line.align == Align::Left    ? area.x + pad
                : line.align == Align::Right ? area.x + area.w - pad - width
                                             : area.x + (area.w - width) / 2;
        for (const auto& [run, text] : pieces) {
            FontMetrics m = p.text.metrics(run->font);
            int top = y + ascent - m.ascent;
            if (!text.empty()) {
                const TextImage& img = p.text.render(run->font, text);
                in.mask(img.mask.data(), img.w, img.h, x, top, run->color);
            }
            int w = p.text.width(run->font, text);
            if (run->font.underline) underlineSpan(p, in, x, w, top, m, run->color);
            x += w;
        }
        y += std::max(skip, ascent + descent);
    }
}

}  // namespace daypick::host
