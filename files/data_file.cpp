#include "files/data_file.h"
void OpenDataFile(WindowHandle) {}
void SaveDataFile(WindowHandle) {}
void SaveDataFileAs(WindowHandle) {}
