#include "shell/state_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QIcon Mark(bool cross) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cross ? QColor(0xC0, 0x39, 0x2B) : QColor(0x2E, 0x9E, 0x4F));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (cross) {
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        QPainterPath tick;
        tick.moveTo(4.5, 8.5);
        tick.lineTo(7, 11);
        tick.lineTo(11.5, 5.5);
        painter.drawPath(tick);
    }
    return QIcon(pixmap);
}

}  // namespace

QIcon TickMarkIcon() { return Mark(false); }

QIcon CrossMarkIcon() { return Mark(true); }
