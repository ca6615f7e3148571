#include "view/view_layout.h"

bool ViewLayoutActive = false;
PixelLayout ViewLayout = {};
