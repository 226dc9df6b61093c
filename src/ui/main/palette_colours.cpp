/*
 * Derives readable colours from the desktop palette. Each function turns QColor values into bare
 * 24-bit RGB numbers, runs them through the contrast helpers and turns the result back into an
 * opaque QColor.
 */
#include "ui/main/palette_colours.h"

#include "core/colour_contrast.h"

namespace pinvara {

namespace {

Rgb rgb(const QColor& colour)
{
    // Drops the alpha byte, so the contrast helpers see only red, green and blue.
    return colour.rgb() & 0xFFFFFF;
}

QColor colour(Rgb value)
{
    // Forces alpha to 255, so every colour returned here is opaque.
    return QColor::fromRgb(value | 0xFF000000u);
}

} // namespace

QColor quiet_text(const QPalette& palette)
{
    // Readable on both list backgrounds, as the lists alternate their rows.
    const Rgb text = rgb(palette.color(QPalette::Text));
    const Rgb base = rgb(palette.color(QPalette::Base));
    const Rgb alternate = rgb(palette.color(QPalette::AlternateBase));
    const Rgb onBase = muted_text(text, base);
    // The colour muted for Base is kept when it also reaches kReadableContrast on AlternateBase;
    // otherwise the text is muted against AlternateBase instead.
    return colour(contrast_ratio(onBase, alternate) >= kReadableContrast ? onBase
                                                                         : muted_text(text, alternate));
}

QColor quiet_text_on(const QColor& background, const QPalette& palette)
{
    return colour(muted_text(rgb(palette.color(QPalette::Text)), rgb(background)));
}

QColor readable_on_base(const QColor& hue, const QPalette& palette)
{
    return colour(readable_on(rgb(hue), rgb(palette.color(QPalette::Base))));
}

QColor text_on(const QColor& background, const QPalette& palette)
{
    const Rgb under = rgb(background);
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    // On equal contrast, Text wins over Base.
    const QColor best = contrast_ratio(rgb(text), under) >= contrast_ratio(rgb(base), under) ? text : base;
    // The better of the two must itself reach kReadableContrast; otherwise the black-or-white
    // fallback below decides, and on a tie black wins.
    if (contrast_ratio(rgb(best), under) >= kReadableContrast)
        return best;
    // A mid-tone mark (pure red) that neither palette colour reads on: black or white always does.
    return contrast_ratio(0x000000, under) >= contrast_ratio(0xFFFFFF, under) ? QColor(Qt::black)
                                                                              : QColor(Qt::white);
}

QColor filler_background(const QPalette& palette)
{
    return colour(mix(rgb(palette.color(QPalette::Base)), rgb(palette.color(QPalette::Text)), 0.12));
}

QColor header_background(const QPalette& palette)
{
    return colour(mix(rgb(palette.color(QPalette::Base)), rgb(palette.color(QPalette::Highlight)), 0.25));
}

} // namespace pinvara
