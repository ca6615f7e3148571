// Filter lists of the file-dialog records, as Qt name filters.
#include "platform/qt/qt_file_filters.h"

#include <cstring>

namespace {

QString QtPatterns(const char* patterns) {
  QStringList qtPatterns;
  for (const QString& pattern :
       QString::fromLocal8Bit(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    // Qt's "*.*" wants a dot in the name; Windows' matches names without one too.
    qtPatterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return qtPatterns.join(QLatin1Char(' '));
}

}  // namespace

QStringList NameFiltersFromList(const char* list) {
  QStringList filters;
  if (list == nullptr) {
    return filters;
  }
  for (const char* description = list; *description != '\0';) {
    const char* patterns = description + std::strlen(description) + 1;
    if (*patterns == '\0') {
      break;  // a description without its pattern ends the list
    }
    // The dialog shows only the description; Qt reads the patterns from the parentheses.
    filters << QString::fromLocal8Bit(description) + QStringLiteral(" (") + QtPatterns(patterns) +
                   QLatin1Char(')');
    description = patterns + std::strlen(patterns) + 1;
  }
  return filters;
}
