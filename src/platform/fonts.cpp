/*
 * Adds one entry to Qt's application-wide table of font substitutes.
 */
#include "fonts.h"

#include <QFont>

void SubstituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
}
