#include "extras/tools.h"

namespace tools {
void start(Desktop &, const QString &, Tool) {}
void startTextEditor(Desktop &) {}
}
