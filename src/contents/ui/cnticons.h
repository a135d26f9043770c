#pragma once

#include <QPixmap>

// The 16 x 16 pictures of contents rows: a closed book for a heading, a page
// for a topic or macro entry, a page with an arrow for an include line.
struct TContentsIcons {
    TContentsIcons();
    QPixmap book;
    QPixmap page;
    QPixmap include;
};
