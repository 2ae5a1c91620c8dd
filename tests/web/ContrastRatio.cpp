// contrast-ratio: reads lines "R G B R G B" (a colour and the one behind it, 0 to 255) and
// prints each pair's contrast ratio, a line each, so that the page's colours are weighed by
// the core's formula, as the viewer's themes are.
#include "Contrast.h"

#include <iostream>
#include <sstream>
#include <string>

int main()
{
    std::cout.precision(4);
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        int c[6] = {};
        for (int& value : c)
            in >> value;
        bool inRange = true;
        for (const int value : c)
            inRange = inRange && value >= 0 && value <= 255;
        if (!in || !inRange) {
            std::cerr << "contrast-ratio: not two colours: " << line << '\n';
            return 2;
        }
        const auto rgb = [](const int* v) {
            return Rgb{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
        };
        std::cout << std::fixed << contrastRatio(rgb(c), rgb(c + 3)) << '\n';
    }
    return 0;
}
