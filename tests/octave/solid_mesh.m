function [node, elt] = solid_mesh(name, cells, wobble)
  % A mesh of the unit box by elements of one solid kind: cells^3 hexahedral cells, each one
  % element (hexa), six tetrahedra sharing the cell diagonal (tetra) or two wedges split by a
  % diagonal of the bottom face (penta). Nodes off the box faces are moved by up to wobble
  % times the grid step. node: one row per node (x, y, z); elt: one row per element.
  [R, ~, ~, ~, edges] = solid_reference(name);
  q = 1 + (rows(edges) > 0);            % grid steps per cell edge
  g = cells * q + 1;                    % grid points per direction
  cube = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
  switch name(1:4)
    case 'hexa'
      shapes = {cube};
    case 'tetr'
      shapes = {};
      for p = perms(1:3).'
        v = zeros(4, 3);
        for s = 1:3
          v(s + 1, :) = v(s, :);
          v(s + 1, p(s)) = 1;
        end
        if det(v(2:4, :) - v(1, :)) < 0
          v([2 3], :) = v([3 2], :);
        end
        shapes{end + 1} = v;
      end
    case 'pent'
      shapes = {[0 0 0; 1 0 0; 1 1 0; 0 0 1; 1 0 1; 1 1 1], ...
                [0 0 0; 1 1 0; 0 1 0; 0 0 1; 1 1 1; 0 1 1]};
  end
  elt = zeros(0, rows(R));
  for c = 0:cells^3 - 1
    base = q * [mod(c, cells), mod(floor(c / cells), cells), floor(c / cells^2)];
    for s = 1:numel(shapes)
      corners = base + q * shapes{s};
      grid = [corners; (corners(edges(:, 1), :) + corners(edges(:, 2), :)) / 2];
      elt(end + 1, :) = grid * [1; g; g^2] + 1;
    end
  end
  [used, ~, renumber] = unique(elt(:));
  elt = reshape(renumber, size(elt));
  ijk = [mod(used - 1, g), mod(floor((used - 1) / g), g), floor((used - 1) / g^2)];
  node = ijk / (g - 1);
  inside = all(ijk > 0 & ijk < g - 1, 2);
  k = (1:rows(node))';
  node(inside, :) += wobble / (g - 1) * sin(1.3 * k(inside) + 2.1 * (1:3));
end
