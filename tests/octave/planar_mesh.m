function [node, elt] = planar_mesh(name, nx, ny, box, wobble)
  % Structured mesh of the rectangle box = [x0 x1 y0 y1] with nx-by-ny cells of element `name`
  % (t3p and t6p: two triangles per cell). Interior cell corners are moved by up to `wobble`
  % cell sizes; mid-edge nodes stay in the middle of their straight edges and the q5p centre
  % node at the intersection of its diagonals. node has one row (x, y) per node.
  if nargin < 5
    wobble = 0;
  end
  hx = (box(2) - box(1)) / nx; hy = (box(4) - box(3)) / ny;
  [I, J] = ndgrid(0:nx, 0:ny);
  cx = box(1) + hx * I; cy = box(3) + hy * J;
  inner = I > 0 & I < nx & J > 0 & J < ny;
  cx(inner) += wobble * hx * sin(3.1 * I(inner) + 1.7 * J(inner));
  cy(inner) += wobble * hy * cos(2.3 * I(inner) + 2.9 * J(inner));
  corner = @(i, j) i + (nx + 1) * j + 1;
  node = [cx(:) cy(:)];
  mids = containers.Map('KeyType', 'char', 'ValueType', 'double');
  function k = mid(a, b)
    key = sprintf('%d-%d', min(a, b), max(a, b));
    if isKey(mids, key)
      k = mids(key);
    else
      node(end + 1, :) = (node(a, :) + node(b, :)) / 2;
      k = rows(node);
      mids(key) = k;
    end
  end
  elt = [];
  for j = 0:ny - 1
    for i = 0:nx - 1
      c = [corner(i, j) corner(i + 1, j) corner(i + 1, j + 1) corner(i, j + 1)];
      switch name
        case 'q4p'
          elt(end + 1, :) = c;
        case 'q8p'
          elt(end + 1, :) = [c mid(c(1), c(2)) mid(c(2), c(3)) mid(c(3), c(4)) mid(c(4), c(1))];
        case 'q5p'
          p = node(c, :);
          t = [p(3, :) - p(1, :); -(p(4, :) - p(2, :))].' \ (p(2, :) - p(1, :)).';
          node(end + 1, :) = p(1, :) + t(1) * (p(3, :) - p(1, :));
          elt(end + 1, :) = [c rows(node)];
        case {'t3p', 't6p'}
          for tri = {c([1 2 3]), c([1 3 4])}
            v = tri{1};
            if strcmp(name, 't3p')
              elt(end + 1, :) = v;
            else
              elt(end + 1, :) = [v mid(v(1), v(2)) mid(v(2), v(3)) mid(v(3), v(1))];
            end
          end
      end
    end
  end
end
