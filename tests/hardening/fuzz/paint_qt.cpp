// Painting a window for the form harness, on Qt's offscreen platform.

#include "fuzzing.h"
#include "platform/forms.h"
#include "platform/qt/qtbackend.h"

#include <QImage>
#include <QWidget>

void fuzzing::paintWindow(TForm &form)
{
    QImage shown(640, 256, QImage::Format_ARGB32_Premultiplied);
    qtport::widgetOf(form.peer())->render(&shown);
}
