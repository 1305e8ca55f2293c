/*
 * Sets the first place of the message dialog from the primary screen size, or from 1024×768 when
 * there is no screen; 1920×1080 gives left 885 and top 390.
 */
#include "core/module_init.h"
#include "core/start_globals.h"
#include "platform/module_trace.h"

#include <QGuiApplication>
#include <QScreen>

void InitMsgFrm() {
    NoteModuleInit("MsgFrm");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    MsgFormTop = (size.height() - 300) / 2;
    MsgFormLeft = (size.width() - 150) / 2;
}
