/*
 * The window state and buttons dialog converts between its check boxes and a decimal flag sum.
 * setValue decodes a sum from the highest flag down, then runs the three click rules with Loading
 * set, so they mostly adjust which boxes are enabled instead of unchecking what was loaded; value
 * adds the bits of the checked boxes. The rules let Help Topics, Print and Back be edited only
 * with "No default buttons", and keep Help Topics apart from Contents and Index.
 */
#include "wbuttons.h"

#include "controls/fields.h"
#include "document/windowdef.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace windowdef;

TButtonsBox::TButtonsBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Window State & Buttons"));
    xmax = new QCheckBox(QStringLiteral("Window maximized"), this);
    auto* group = new QGroupBox(QStringLiteral("Buttons"), this);
    auto box = [group](const char* caption) {
        return new QCheckBox(QString::fromLatin1(caption), group);
    };
    xnodef = box("No default buttons");
    xtopics = box("Help Topics");
    xcontents = box("Contents");
    xindex = box("Index");
    xprint = box("Print");
    xback = box("Back");
    xfind = box("Find");
    xoptions = box("Options");
    xbrowse = box("Browse");
    {
        auto* g = new QGridLayout(group);
        g->addWidget(xnodef, 0, 0, 1, 2);
        g->addWidget(xtopics, 1, 0);
        g->addWidget(xcontents, 2, 0);
        g->addWidget(xindex, 3, 0);
        g->addWidget(xprint, 4, 0);
        g->addWidget(xback, 1, 1);
        g->addWidget(xfind, 2, 1);
        g->addWidget(xoptions, 3, 1);
        g->addWidget(xbrowse, 4, 1);
    }
    // WinHelp's own buttons, as a window without flags shows them.
    for (QCheckBox* b : {xcontents, xindex, xprint, xback})
        b->setChecked(true);
    // Help Topics starts locked because Contents is checked by default.
    xtopics->setEnabled(false);

    QDialogButtonBox* buttons = okCancelButtons(this, &OKBtn, &CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(xmax);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the user's clicks run the rules; what the rules change does not
    // start further rules.
    connect(xnodef, &QCheckBox::clicked, this, &TButtonsBox::xnodefClick);
    // Contents and Index share one rule, which looks at both boxes.
    connect(xcontents, &QCheckBox::clicked, this, &TButtonsBox::xcontentsClick);
    connect(xindex, &QCheckBox::clicked, this, &TButtonsBox::xcontentsClick);
    connect(xtopics, &QCheckBox::clicked, this, &TButtonsBox::xtopicsClick);
}

QList<TButtonsBox::Flag> TButtonsBox::flags() const
{
    return {{xfind, FindButton},        {xback, BackButton},
            {xprint, PrintButton},      {xtopics, HelpTopicsButton},
            {xindex, IndexButton},      {xcontents, ContentsButton},
            {xbrowse, BrowseButtons},   {xoptions, OptionsButton},
            {xnodef, NoDefaultButtons}, {xmax, Maximized}};
}

void TButtonsBox::setValue(const QByteArray& value, const QByteArray& windowName)
{
    if (value != "0") {
        Loading = true;
        // Text that is not a number gives 0, which leaves every box unchecked.
        qint64 rest = value.toLongLong();
        for (const Flag& f : flags()) {
            // A flag is checked when the rest is at least its bit and is then subtracted, which
            // relies on flags() running from the highest bit down: a rest of 5 against bits 4, 2,
            // 1 checks 4 and 1.
            const bool on = rest >= f.bit;
            f.box->setChecked(on);
            if (on)
                rest -= f.bit;
        }
    } else {
        // "0" means no stored flags: the window named "main" keeps WinHelp's default buttons, any
        // other window starts with "No default buttons".
        xnodef->setChecked(windowName != "main");
    }
    // For "0" Loading is still false here, so xnodefClick also checks or clears the four default
    // boxes to match; for a stored value it only sets which boxes are enabled.
    xnodefClick();
    // Set again so the other two rules only update enabled states, though a checked Help Topics
    // still clears Contents and Index.
    Loading = true;
    xtopicsClick();
    xcontentsClick();
    Loading = false;
}

QByteArray TButtonsBox::value() const
{
    int sum = 0;
    for (const Flag& f : flags())
        if (f.box->isChecked())
            sum += f.bit;
    return QByteArray::number(sum);
}

void TButtonsBox::xnodefClick()
{
    const bool own = xnodef->isChecked();
    for (QCheckBox* b : {xtopics, xprint, xback})
        b->setEnabled(own);
    if (!Loading) {
        // Clearing "No default buttons" checks the four default boxes and clears Help Topics;
        // checking it clears all four.
        for (QCheckBox* b : {xcontents, xindex, xprint, xback})
            b->setChecked(!own);
        if (!own)
            xtopics->setChecked(false);
    }
    // Contents and Index are enabled only with "No default buttons"; xtopicsClick, run after this
    // in setValue, can lock them again.
    xcontents->setEnabled(own);
    xindex->setEnabled(own);
}

void TButtonsBox::xcontentsClick()
{
    // Help Topics is locked while Contents or Index is checked, and a click that checks either
    // clears it.
    const bool either = xcontents->isChecked() || xindex->isChecked();
    xtopics->setEnabled(!either);
    if (!Loading && either)
        xtopics->setChecked(false);
}

void TButtonsBox::xtopicsClick()
{
    const bool topics = xtopics->isChecked();
    // While loading, an unchecked Help Topics leaves the enabled states that xnodefClick set.
    if (!Loading || topics) {
        xindex->setEnabled(!topics);
        xcontents->setEnabled(!topics);
    }
    // Even while loading, a checked Help Topics clears Contents and Index, so a stored value
    // holding all three loads with only Help Topics.
    if (topics) {
        xindex->setChecked(false);
        xcontents->setChecked(false);
    }
}
