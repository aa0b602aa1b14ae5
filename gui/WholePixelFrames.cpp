// WholePixelFrames.cpp: frames snapped to whole device pixels at fractional scales.
#include "gui/WholePixelFrames.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <cmath>

namespace {

class TWholePixelFrameStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget) const override
    {
        const qreal ratio = Painter->device()->devicePixelRatioF();
        if (Element != PE_Frame || ratio == std::floor(ratio)) {
            QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
            return;
        }
        // The frame in device pixels, shrunk to the whole pixels its widget owns; the base style then
        // draws it one device pixel wide with the painter mapping straight onto the device.
        const QRectF device = Painter->deviceTransform().mapRect(QRectF(Option->rect));
        QStyleOption snapped(*Option);
        snapped.rect =
            QRect(QPoint(static_cast<int>(std::ceil(device.left())), static_cast<int>(std::ceil(device.top()))),
                  QPoint(static_cast<int>(std::floor(device.right())) - 1,
                         static_cast<int>(std::floor(device.bottom())) - 1));
        Painter->save();
        Painter->setWorldTransform(Painter->deviceTransform().inverted() * Painter->worldTransform());
        QProxyStyle::drawPrimitive(Element, &snapped, Painter, Widget);
        Painter->restore();
    }
};

} // namespace

void InstallWholePixelFrames()
{
    QApplication::setStyle(new TWholePixelFrameStyle(QApplication::style()->name()));
}
