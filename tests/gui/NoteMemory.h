#pragma once
// Notes that show once, remembered for one test only: the note's first showing can be seen again
// however often the tests run, and the user's settings stay untouched.
#include "gui/SecurityNote.h"

#include <QSet>
#include <QString>

class TNoteMemory final : public INoteMemory
{
public:
    TNoteMemory() : m_before(NoteMemory::Install(this)) {}
    ~TNoteMemory() override { NoteMemory::Install(m_before); }
    TNoteMemory(const TNoteMemory&) = delete;
    TNoteMemory& operator=(const TNoteMemory&) = delete;
    [[nodiscard]] bool WasShown(const QString& Key) const override { return m_shown.contains(Key); }
    void SetShown(const QString& Key) override { m_shown << Key; }

private:
    INoteMemory* m_before;
    QSet<QString> m_shown;
};
