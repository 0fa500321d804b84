// Notes the first paint of a widget, for the benchmarks that time a window
// until the user sees it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace orvo::bench {

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

    // Runs the event loop until the widget has painted (or five seconds passed).
    void wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (!painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (!painted)
            qFatal("nothing was painted");
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

}  // namespace orvo::bench
