/*
 * Copies a job into CGAL points and constraint pairs once, then triangulates from those copies on
 * demand. Each Triangola call starts from an empty triangulation, so repeated calls do the same
 * work.
 */
#include "cgal/RiferimentoCGAL.h"

#include "LavoroBench.h"

#include <utility>
#include <vector>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<Kernel>;

} // namespace

struct RiferimentoCGAL::Dati {
    std::vector<CDT::Point> Punti;
    std::vector<std::pair<CDT::Point, CDT::Point>> Vincoli;
};

RiferimentoCGAL::RiferimentoCGAL(const LavoroBench& lavoro) : Dati_(new Dati) {
    Dati_->Punti.reserve(lavoro.Punti.size());
    for (const IPunti& p : lavoro.Punti)
        Dati_->Punti.emplace_back(p.X, p.Y);
    for (const ICont& l : lavoro.Lati)
        Dati_->Vincoli.emplace_back(CDT::Point(l.XA, l.YA), CDT::Point(l.XB, l.YB));
}

// Defined here because unique_ptr needs the complete Dati to delete it.
RiferimentoCGAL::~RiferimentoCGAL() = default;

size_t RiferimentoCGAL::Triangola() const {
    CDT cdt;
    cdt.insert(Dati_->Punti.begin(), Dati_->Punti.end());
    for (const auto& [a, b] : Dati_->Vincoli)
        cdt.insert_constraint(a, b);
    // Counts finite faces over the whole convex hull, not just those inside the boundary lines.
    return cdt.number_of_faces();
}
