#pragma once

#include <QString>

// A word to whoever started the program, on its standard error: for what
// the program does differently from usual without a window to say so in
// (running without its one-copy check, not keeping its settings).
namespace StandardError {

// Writes the program's title, a colon and the text as one line.
void say(const QString &text);

} // namespace StandardError
