#pragma once
// A text that most records leave empty (an attribute's tag, a block's description, the layer
// name of an extracted entity, a display-list primitive's text): while empty it takes the
// room of one pointer, so that the millions of records of a large drawing stay small. It reads
// and assigns as a QString.
#include <QString>

#include <memory>

class TestoFacoltativo {
  public:
    TestoFacoltativo() = default;
    TestoFacoltativo(const QString& testo) { *this = testo; }
    TestoFacoltativo(const TestoFacoltativo& altro) { *this = altro; }
    TestoFacoltativo(TestoFacoltativo&&) noexcept = default;
    TestoFacoltativo& operator=(const TestoFacoltativo& altro) {
        if (this != &altro)
            *this = QString(altro);
        return *this;
    }
    TestoFacoltativo& operator=(TestoFacoltativo&&) noexcept = default;
    TestoFacoltativo& operator=(const QString& testo) {
        if (testo.isEmpty())
            Testo.reset();
        else if (Testo)
            *Testo = testo;
        else
            Testo = std::make_unique<QString>(testo);
        return *this;
    }

    operator QString() const { return Testo ? *Testo : QString(); }
    bool isEmpty() const { return !Testo; }
    // The character at `i`; the text must hold it.
    QChar at(qsizetype i) const { return Testo->at(i); }

    friend bool operator==(const TestoFacoltativo& a, const TestoFacoltativo& b) {
        return QString(a) == QString(b);
    }
    friend bool operator==(const TestoFacoltativo& a, const QString& b) { return QString(a) == b; }

  private:
    std::unique_ptr<QString> Testo;
};
