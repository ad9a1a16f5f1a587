// Ends the message loop on SIGTERM, SIGHUP and SIGINT, the way closing the
// main window does: no question, and the program exits with code 0.
#pragma once

#include <QObject>

class TSessionEnd : public QObject
{
    Q_OBJECT

public:
    TSessionEnd();
    ~TSessionEnd() override;

private:
    static void OnSignal(int Signal);

    // A signal handler may only write(); the byte wakes the loop, which quits.
    static int FWakeFd;
    int FFds[2] = {-1, -1};
};
