#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether the web engine can start in this process. Its sandbox does not run
// for the super-user, and the engine then ends the whole process instead of
// failing: the program asks first and never starts it where it would refuse.
// The program never turns the sandbox off itself; only whoever starts it can.
namespace enginesandbox {

// Why the engine would refuse to start for a process of this user (real id)
// with this environment, in Polish with what to do instead; empty when it
// can start. The engine's sandbox is off when QTWEBENGINE_DISABLE_SANDBOX has
// a value (any value: "0" turns it off too) or QTWEBENGINE_CHROMIUM_FLAGS
// holds --no-sandbox; an empty value counts as not set, to be safe.
QString refusal(unsigned uid, const QProcessEnvironment &environment);

// The same for the running process.
QString refusalHere();

}
