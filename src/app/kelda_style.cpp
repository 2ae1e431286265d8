#include "app/kelda_style.h"

#include "app/tool_icons.h"

#include <QApplication>

namespace kelda {

QIcon KeldaStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                               const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton)
        return toolIcon(ToolIcon::MoreEntries);
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void installKeldaStyle()
{
    // The proxy takes the current style as its base and becomes its owner.
    QApplication::setStyle(new KeldaStyle(QApplication::style()));
}

} // namespace kelda
