#include "CChildFrame.h"

#include "Artwork.h"

CChildFrame::CChildFrame(QWidget* parent) : MdiChildFrame(parent)
{
    setWindowIcon(Artwork::documentIcon());
}
