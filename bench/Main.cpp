#include "bench/Measure.h"

#include "platform/com/Apartment.h"

#include <iostream>

int main()
{
    const com::Apartment apartment;
    try {
        bench::MeasureManyHeads(); // first, while there is no freed memory to reuse
        bench::MeasureCreation();
        bench::MeasureCostPerChannel();
        bench::MeasureCommand();
        bench::MeasureRecordRead();
    } catch (const std::exception& error) {
        std::cerr << "FAILED: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
