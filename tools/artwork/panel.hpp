// The torvik panel as pictures: the whole face in either lighting, and the toggle switch icon.
#pragma once

#include "controls.hpp"
#include "fonts.hpp"
#include "image.hpp"

// Every lamp button in the given lighting; both switch levers down, as the
// background shows them. Dead buttons (GS, VS) are unlit in either.
Image renderPanel(const Fonts& fonts, Lighting lighting, const Image& switchOff);

// The 38 x 38 switch with its patch of panel face, identical for both switches.
Image renderSwitch(bool leverUp);

// Throws if the drawing's own boxes break a rule of the gauge's tables.
void checkLayout();
