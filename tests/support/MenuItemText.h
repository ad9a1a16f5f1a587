// SPDX-License-Identifier: MIT
// A menu item's text as the menu shows it.
#pragma once

#include <QAction>
#include <QKeySequence>

// Its words, then, after a tab, its shortcut where a context menu shows one.
inline QString MenuItemText(const QAction &Action)
{
    const QString Text = Action.text();
    if (Text.contains(u'\t') || Action.shortcut().isEmpty() ||
        !Action.isShortcutVisibleInContextMenu())
        return Text;
    return Text + u'\t' + Action.shortcut().toString(QKeySequence::NativeText);
}
