// A file dialog's filter list (description and pattern as consecutive terminated strings,
// ended by an empty string) as Qt name filters.
#pragma once

#include <QStringList>

// One filter per pair, in order. "*.*" matches every name, as it does on Windows, and
// patterns separated by ';' stay alternatives.
QStringList NameFiltersFromList(const char* list);
