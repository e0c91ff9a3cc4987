function X = planar_geometry_axi(name)
  % A distorted element of `name` away from the axis (r from about 1 to 2), straight-sided.
  corners = [1 0; 2 0.1; 2.2 1; 0.9 1.3];
  switch name
    case 't3p', X = corners(1:3, :);
    case 't6p', c = corners(1:3, :); X = [c; (c([1 2 3], :) + c([2 3 1], :)) / 2];
    case 'q4p', X = corners;
    case 'q8p', X = [corners; (corners + corners([2 3 4 1], :)) / 2];
  end
end
