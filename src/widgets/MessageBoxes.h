#pragma once
// The program's message boxes: the presenter behind Messages, installed once at start-up.
namespace MessageBoxes {
void install();
}
