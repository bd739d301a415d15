/*
 * Takes four fifths of both sides, applies the minimum, then centres: 1920x1080 gives 1536x864.
 */
#include "app/windowgeometry.h"

namespace windowgeometry {

QRect restored(const QRect &available, const QSize &minimum)
{
    const QSize size = QSize(available.width() * 4 / 5, available.height() * 4 / 5)
                           .expandedTo(minimum);
    QRect r(QPoint(), size);
    r.moveCenter(available.center());
    return r;
}

}
