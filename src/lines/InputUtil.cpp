#include "lines/InputUtil.h"

bool InputUtil::CheckTouchUI() { return false; }
