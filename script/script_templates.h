// The statement templates of the script page's context menu: their captions and the text an item
// inserts.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The i-th "*" of Pattern (as many as there are arguments) becomes "<" + Args[i] + ">"; then
// every "," becomes the list separator.
QString FormatMenuTemplate(const QString& Pattern, const QStringList& Args);

// The text a template item inserts into the script page: its caption without the first "&", cut
// at a ":" that does not begin ":=", every "<...>" a blank, each "/" that does not begin "//" a
// line break and an empty line, the For and If items filled out, ending in a line break.
QString TemplateInsertText(const QString& Caption);

// One submenu of templates: its items, then its nested submenus.
struct TTemplateGroup {
    QString Title;
    QStringList Items;
    std::vector<TTemplateGroup> Groups;
};

// The caption of the item that opens the formula keypad instead of inserting a template.
QString KeypadTemplateCaption();

// The eleven submenus with the captions of the current list separator.
std::vector<TTemplateGroup> ScriptTemplateGroups();
