#pragma once

#include "app/ribbonicons.h"

#include <vector>

class Ribbon;
class Tgl;

// The designed ribbon as data: its pages in ribbon order, each page's toolbar
// groups, and each group's buttons left to right with caption, picture and
// the main window's handler that a click runs. A command that stands on two
// pages has a button on each, bound to the same handler.
namespace ribbontable {

struct Button
{
    const char *name;      // objectName
    const char *caption;   // empty: the picture says it all
    ribbonicons::Glyph glyph;
    const char *label;     // written on the picture (the declaration families)
    void (Tgl::*handler)();
};

struct Toolbar
{
    const char *name;
    const char *caption; // centred under the buttons; empty for none
    std::vector<Button> buttons;
};

struct Page
{
    const char *name;
    const char *tab;
    const char *innerPanel; // the panel some pages carry their toolbar on, or null
    std::vector<Toolbar> toolbars;
};

const std::vector<Page> &pages();

// Builds the table into `ribbon`, every button's click bound to its handler
// on `gl`; then the designed state: page 0's tab hidden, page 1 active.
void build(Ribbon &ribbon, Tgl &gl);

}
