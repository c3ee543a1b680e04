#pragma once
// CGAL's constrained Delaunay triangulation of a benchmark job, the yardstick of our
// triangulation. Its templates are most of the compile time of any unit that includes
// them: the benchmark program and the one-triangulator-per-process measurement share this
// one compiled copy, and nothing else reads CGAL's headers.
#include <cstddef>
#include <memory>

struct LavoroBench;

class RiferimentoCGAL {
  public:
    // The job's points and lines as CGAL's points, so that converting them stays out of
    // what is timed.
    explicit RiferimentoCGAL(const LavoroBench& lavoro);
    ~RiferimentoCGAL();

    // Inserts the points, then the job's lines as constraints: the faces made.
    size_t Triangola() const;

  private:
    struct Dati;
    std::unique_ptr<Dati> Dati_;
};
