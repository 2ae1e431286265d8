#pragma once

#include <QProxyStyle>

namespace kelda {

// The platform's style with one change: the menu bar's button for the menus
// that do not fit draws its icon in code, as the toolbar's icons are drawn.
// The stock icon is a set of image files, and reading the first image file
// loads and asks every image format plugin, a cost every start would pay
// for a button that shows only in a narrow window.
class KeldaStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Wraps the application's style, whichever the platform or -style chose.
void installKeldaStyle();

} // namespace kelda
